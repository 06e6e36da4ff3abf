# Fails the configure step when a layer includes one above it: engine code may not include game,
# app or tool code, and game code may not include app or tool code. Re-run on every configure, and
# the sources are globbed with CONFIGURE_DEPENDS so that a new file is checked too.
function(wg_check_layer_dir dir forbidden_regex)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  set(_bad "")
  foreach(_f ${_files})
    file(STRINGS ${_f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden_regex})/")
    if(_hits)
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_f})
      list(GET _hits 0 _first)
      string(STRIP "${_first}" _first)
      list(APPEND _bad "${_rel}: ${_first}")
    endif()
  endforeach()
  if(_bad)
    list(JOIN _bad "\n  " _msg)
    message(FATAL_ERROR "layer check: ${dir}/ includes a layer above it:\n  ${_msg}")
  endif()
endfunction()

function(wg_check_layers)
  wg_check_layer_dir(engine "game|app|tools|bench|tests")
  wg_check_layer_dir(game "app|tools|bench|tests")
endfunction()
