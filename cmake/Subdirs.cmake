# Adds every direct subfolder that has a CMakeLists.txt, so each subsystem owns its own list of
# sources without editing its parent.
macro(wg_add_subfolders)
  file(GLOB _wg_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _wg_children)
  foreach(_wg_child ${_wg_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_wg_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_wg_child}/CMakeLists.txt)
      add_subdirectory(${_wg_child})
    endif()
  endforeach()
endmacro()
