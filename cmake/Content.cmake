# wobblegrid-content: the content folder compiled into the program (the web build has no file
# system). Every file except the notes is embedded; a file added to content/ is picked up at the
# next configure.
function(wg_add_content_library)
  set(_dir ${PROJECT_SOURCE_DIR}/content)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_dir} ${_dir}/*)
  list(FILTER _files EXCLUDE REGEX "(^|/)[^/]*\\.(md|txt)$")
  list(SORT _files)
  set(_abs "")
  foreach(_f ${_files})
    list(APPEND _abs ${_dir}/${_f})
  endforeach()
  string(REPLACE ";" "|" _joined "${_files}")
  set(_out ${CMAKE_BINARY_DIR}/generated/EmbeddedContent.cpp)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DCONTENT_DIR=${_dir} -DOUTPUT=${_out} "-DFILES=${_joined}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedContent.cmake
    DEPENDS ${_abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedContent.cmake
    COMMENT "Compiling the content folder into a source file" VERBATIM)
  add_library(wobblegrid-content STATIC ${_out})
  target_link_libraries(wobblegrid-content PUBLIC wobblegrid-engine)
endfunction()
