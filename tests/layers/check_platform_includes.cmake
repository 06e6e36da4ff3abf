# Fails when game code includes a platform header: GL, GLES, EGL, GLFW, OpenAL, emscripten, or the
# engine's own GL and window back ends (the game reaches the platform only through the engine).
#   cmake -DSOURCE_DIR=<repo> -P check_platform_includes.cmake
set(_platform "GL/|GLES[0-9]*/|EGL/|KHR/|GLFW/|AL/|emscripten|engine/gl/|engine/desktop/|engine/web/")
set(_bad "")
file(GLOB_RECURSE _files ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.hpp ${SOURCE_DIR}/game/*.cpp)
foreach(_f ${_files})
  file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_f})
  file(STRINGS ${_f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${_platform})")
  foreach(_h ${_hits})
    string(STRIP "${_h}" _h)
    list(APPEND _bad "${_rel}: ${_h}")
  endforeach()
endforeach()
if(_bad)
  list(JOIN _bad "\n  " _msg)
  message(FATAL_ERROR "game/ includes platform headers:\n  ${_msg}")
endif()
message(STATUS "game/ includes no platform header")
