# The emscripten configuration (`make web`): flags and the header-only libraries.
#
# The header-only libraries are copied into a folder of this build: the system include folder
# must never be on emscripten's path, its C library headers would shadow emscripten's own.
set(WG_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
foreach(_lib glm stb)
  if(NOT EXISTS /usr/include/${_lib})
    message(FATAL_ERROR "web build: /usr/include/${_lib} is missing (run scripts/bootstrap.sh)")
  endif()
  file(COPY /usr/include/${_lib} DESTINATION ${WG_STAGED_INCLUDE})
endforeach()
foreach(_target glm::glm)
  add_library(${_target} INTERFACE IMPORTED)
  set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WG_STAGED_INCLUDE})
endforeach()

# Size first: the page is downloaded on a phone. Release's -O3 would be larger and no faster
# where it matters (the frame budget is far from the limit).
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
# No exception catching (a throw stops the page with a message): it is a sixth of the code. Nothing
# the page reads from outside throws: the content is compiled in and held to the checked folder by
# the tests, stored progress and the page address are parsed without exceptions.
add_compile_options(-Oz -flto)
# Its libc++ has coroutines only under std::experimental (engine/core/Coroutine.h), which clang 14
# calls deprecated; that is the only way this toolchain has them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The optimiser's size passes run until they stop gaining (about 1 KB gzip more than one round).
add_link_options(-Oz -flto -sMALLOC=emmalloc -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sBINARYEN_EXTRA_PASSES=--converge)

# Closure from npm (Debian's is far too old for this emscripten) and the browser tests' driver,
# installed by the build from web/package.json and its lock into the build folder.
set(WG_NPM_DIR ${CMAKE_BINARY_DIR}/npm)
set(WG_CLOSURE ${WG_NPM_DIR}/node_modules/.bin/google-closure-compiler)
set(_stamp ${WG_NPM_DIR}/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WG_NPM_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json ${WG_NPM_DIR}
  COMMAND npm ci --no-audit --no-fund --loglevel=error --prefix ${WG_NPM_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
  COMMENT "Installing the web tools from web/package-lock.json" VERBATIM)
add_custom_target(wg-npm DEPENDS ${_stamp})

# em++ finds its JavaScript tools and the minifier through the environment, at link time.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EM_CLOSURE_COMPILER=${WG_CLOSURE})

# A page's program: the browser only, minified glue, WebGL2 only, written with its page into
# `out_dir`. OFFLINE adds the manifest and the service worker. PICTURES lists "name=file": the
# page has the browser decode each file (a picture, or a sheet of SVG sprites) into the picture
# the packed content calls `name`, while the program downloads (engine/web/BrowserImageSource).
function(wg_web_page target out_dir)
  cmake_parse_arguments(P "OFFLINE" "" "PICTURES" ${ARGN})
  target_link_options(${target} PRIVATE -sENVIRONMENT=web --closure 1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    # The page holds the program's start until its pictures are decoded.
    "-sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency" -sDYNAMIC_EXECUTION=0
    # The glue reads only the page's own Module fields (web/index.html) and decodes text with the
    # browser's TextDecoder, which every WebGL2 browser has.
    "-sINCOMING_MODULE_JS_API=[canvas,print,printErr,instantiateWasm,preRun,onRuntimeInitialized,onAbort]" -sTEXTDECODER=2
    --js-library ${PROJECT_SOURCE_DIR}/engine/web/PageLibrary.js
    # WebGL2 as it is: no extensions enabled behind the program's back (it uses none), no GLES-style
    # version and extension strings, no GLES error emulation; and no fullscreen or pointer-lock
    # requests deferred to the next input event (the pages make none). 0.5 KB gzip of glue.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_TRACK_ERRORS=0
    -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/engine/web/PageLibrary.js)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out_dir})
  add_dependencies(${target} wg-npm)
  set(_offline OFF)
  if(P_OFFLINE)
    set(_offline ON)
  endif()
  # The page is written after each link, so a picture or the page's template that changes links
  # the program again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html
                                                             ${PROJECT_SOURCE_DIR}/cmake/WebPage.cmake
                                                             ${PROJECT_SOURCE_DIR}/cmake/OrderWasmFunctions.py)
  foreach(_picture ${P_PICTURES})
    string(REGEX REPLACE "^[^=]*=" "" _file "${_picture}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_file})
  endforeach()
  string(REPLACE ";" "|" _pictures "${P_PICTURES}")
  # The linker's last size round runs before its dead-export pass; a round after it drops the code
  # that pass orphaned (same flags as the linker's round, so the same semantics). Then alike
  # functions are put side by side for gzip, and written by one more round of the same flags.
  # Functions of up to 5 instructions are inlined everywhere, not only those of 2: the calls and
  # bodies they leave cost more than the copies (3.7 KB gzip; 4 and 6 gain less, 8 loses).
  set(_opt --mvp-features -Oz --low-memory-unused --zero-filled-memory --always-inline-max-function-size=5)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND wasm-opt ${_opt} --converge ${out_dir}/${target}.wasm -o ${out_dir}/${target}.wasm
    COMMAND python3 ${PROJECT_SOURCE_DIR}/cmake/OrderWasmFunctions.py ${out_dir}/${target}.wasm
            ${out_dir}/${target}.wasm ${_opt}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/web -DOUT_DIR=${out_dir} -DJS=${target}.js
            -DWASM=${target}.wasm -DOFFLINE=${_offline} "-DPICTURES=${_pictures}" -P ${PROJECT_SOURCE_DIR}/cmake/WebPage.cmake
    COMMENT "Writing the page around ${target}" VERBATIM)
endfunction()
