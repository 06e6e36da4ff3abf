# Libraries of files compiled into the program (the web build has no file system), served by
# EmbeddedResourceStore.
#   wobblegrid-content  the content folder, every file but the notes; a file added to content/ is
#                       picked up at the next configure
#   wobblegrid-packed   (web build) the interface atlas and the baked font the native build makes
#                       from content/ui and content/fonts
function(wg_add_embedded_library target dir function)
  set(_abs "")
  foreach(_f ${ARGN})
    if(_f MATCHES "^[^@]*@(.*)$")
      list(APPEND _abs ${CMAKE_MATCH_1})
    else()
      list(APPEND _abs ${dir}/${_f})
    endif()
  endforeach()
  string(REPLACE ";" "|" _joined "${ARGN}")
  set(_out ${CMAKE_BINARY_DIR}/generated/${target}.cpp)
  # The page's JSON goes in without its indentation; the desktop's copy stays byte for byte the folder.
  set(_minify "")
  if(EMSCRIPTEN)
    find_program(WG_PYTHON python3 REQUIRED)
    set(_minify -DMINIFY_JSON=${WG_PYTHON})
  endif()
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DCONTENT_DIR=${dir} -DOUTPUT=${_out} "-DFILES=${_joined}" -DFUNCTION=${function}
            ${_minify} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedContent.cmake
    DEPENDS ${_abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedContent.cmake ${PROJECT_SOURCE_DIR}/cmake/MinifyJson.py
    COMMENT "Compiling ${dir} into a source file" VERBATIM)
  add_library(${target} STATIC ${_out})
  target_link_libraries(${target} PUBLIC wobblegrid-engine)
endfunction()

function(wg_add_content_library)
  set(_dir ${PROJECT_SOURCE_DIR}/content)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_dir} ${_dir}/*)
  list(FILTER _files EXCLUDE REGEX "(^|/)[^/]*\\.(md|txt)$")
  # The interface's pictures and font are baked at build time (their SVG, TrueType and lists stay
  # behind); only the packed atlases ship.
  list(FILTER _files EXCLUDE REGEX "^(ui|fonts)/")
  list(SORT _files)
  wg_add_embedded_library(wobblegrid-content ${_dir} EmbeddedContentFiles ${_files})
endfunction()
