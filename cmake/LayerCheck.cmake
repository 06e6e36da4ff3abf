# Fails when a layer includes one above it. The project's configure step runs it over the source
# tree (the sources are globbed with CONFIGURE_DEPENDS so that a new file is checked too); it also
# runs as a script over any tree, which is how its own test feeds it a bad one:
#   cmake -DWG_LAYER_ROOT=<dir> -P cmake/LayerCheck.cmake
#
# Layers, lowest first: engine, game, then app, tools, bench and tests. Inside game/: utils,
# framework, flow, presentation, board, ui, scene, sim; the only upward includes allowed inside
# game/ are the base behaviour and the shared vocabulary headers listed in _wg_game_shared below
# (game/README.md says the same).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(_wg_game_shared
  game/ui/Base.h
  game/ui/CanvasElementInjectable.h
  game/ui/ShakeSettings.h
  game/ui/IProgressBar.h
  game/board/ColorTypeMatrix.h
  game/board/JellyColorType.h
  game/board/MatrixIndex.h
  game/board/SlideBounds.h
  game/board/SlideState.h
  game/presentation/GameSettings.h)

# Appends to `out_var` one line per file under root/dir that includes a path matching
# `forbidden_regex` other than one listed in `allowed`.
function(_wg_layer_violations out_var root dir forbidden_regex allowed)
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE _files ${root}/${dir}/*.h ${root}/${dir}/*.cpp)
  else()
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${root}/${dir}/*.h ${root}/${dir}/*.cpp)
  endif()
  list(SORT _files)
  set(_bad ${${out_var}})
  foreach(_f ${_files})
    file(STRINGS ${_f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden_regex})/")
    foreach(_line ${_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" _target "${_line}")
      if(NOT _target IN_LIST allowed)
        file(RELATIVE_PATH _rel ${root} ${_f})
        string(STRIP "${_line}" _line)
        list(APPEND _bad "${_rel}: ${_line}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${out_var} ${_bad} PARENT_SCOPE)
endfunction()

# wg_check_layers([ROOT dir]): the project's source tree unless ROOT is given.
function(wg_check_layers)
  cmake_parse_arguments(L "" "ROOT" "" ${ARGN})
  if(NOT L_ROOT)
    set(L_ROOT ${PROJECT_SOURCE_DIR})
  endif()
  set(_none "")
  set(_bad "")
  _wg_layer_violations(_bad ${L_ROOT} engine "game|app|tools|bench|tests" "${_none}")
  _wg_layer_violations(_bad ${L_ROOT} game "app|tools|bench|tests" "${_none}")
  set(_order utils framework flow presentation board ui scene sim)
  list(LENGTH _order _count)
  math(EXPR _last "${_count} - 2")
  foreach(_i RANGE ${_last})
    list(GET _order ${_i} _layer)
    math(EXPR _from "${_i} + 1")
    list(SUBLIST _order ${_from} -1 _above)
    list(JOIN _above "|" _above)
    _wg_layer_violations(_bad ${L_ROOT} game/${_layer} "game/(${_above})" "${_wg_game_shared}")
  endforeach()
  if(_bad)
    list(JOIN _bad "\n  " _msg)
    message(FATAL_ERROR "layer check: a layer includes one above it:\n  ${_msg}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT WG_LAYER_ROOT)
    message(FATAL_ERROR "layer check: give the tree to check with -DWG_LAYER_ROOT=<dir>")
  endif()
  wg_check_layers(ROOT ${WG_LAYER_ROOT})
endif()
