# The layer check over small trees written here: a clean tree and the allowed upward includes pass;
# an engine file including a game header, and a game folder including one above it, fail naming
# the file.   cmake -DCHECK=<cmake/LayerCheck.cmake> -DWORK=<dir> -P this
function(write_tree name)
  set(_root ${WORK}/${name})
  file(REMOVE_RECURSE ${_root})
  foreach(_pair ${ARGN})
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _file)
    list(GET _pair 1 _include)
    file(WRITE ${_root}/${_file} "#pragma once\n#include <vector>\n  #  include \"${_include}\"\n")
  endforeach()
endfunction()

function(expect_check name want_ok want_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DWG_LAYER_ROOT=${WORK}/${name} -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(want_ok AND NOT _rc EQUAL 0)
    message(FATAL_ERROR "${name}: the check failed a tree it should pass:\n${_out}")
  endif()
  if(NOT want_ok AND _rc EQUAL 0)
    message(FATAL_ERROR "${name}: the check passed a tree it should fail")
  endif()
  if(want_text AND NOT _out MATCHES "${want_text}")
    message(FATAL_ERROR "${name}: the message does not name ${want_text}:\n${_out}")
  endif()
endfunction()

write_tree(clean
  engine/core/A.h=engine/core/B.h
  game/board/C.cpp=engine/core/A.h
  game/sim/D.cpp=game/board/C.h
  app/E.cpp=game/sim/D.h)
expect_check(clean TRUE "")

write_tree(allowed
  game/framework/A.h=game/ui/Base.h
  game/flow/B.h=game/board/JellyColorType.h
  game/presentation/C.cpp=game/board/MatrixIndex.h)
expect_check(allowed TRUE "")

write_tree(engine_includes_game
  engine/core/A.h=engine/core/B.h
  engine/render/Bad.cpp=game/board/JellyBlocksController.h)
expect_check(engine_includes_game FALSE "engine/render/Bad.cpp: #  include \"game/board/JellyBlocksController.h\"")

write_tree(engine_includes_tests
  engine/core/Bad.h=tests/support/WorldFixture.h)
expect_check(engine_includes_tests FALSE "engine/core/Bad.h")

write_tree(game_includes_app
  game/ui/Bad.cpp=app/SimMain.h)
expect_check(game_includes_app FALSE "game/ui/Bad.cpp")

write_tree(framework_includes_scene
  game/framework/Bad.cpp=game/scene/MainScene.h
  game/framework/Good.cpp=game/ui/Base.h)
expect_check(framework_includes_scene FALSE "game/framework/Bad.cpp")

write_tree(board_includes_sim
  game/board/Bad.h=game/sim/GameSession.h)
expect_check(board_includes_sim FALSE "game/board/Bad.h")
