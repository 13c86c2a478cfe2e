# The pictures in the tree are the drawing script's: it draws them all again into a
# scratch tree, and every file it makes must equal the one committed.
# Arguments: -DSOURCE_DIR=... -DWORK_DIR=... -DPYTHON=...
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/draw_library_pictures.py" "${WORK_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the drawing script failed: ${result}")
endif()
file(GLOB_RECURSE drawn RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(LENGTH drawn count)
if(count LESS 80)
  message(FATAL_ERROR "the script drew only ${count} files")
endif()
foreach(file IN LISTS drawn)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/${file}" "${SOURCE_DIR}/${file}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${file} is not the script's picture: run tools/draw_library_pictures.py")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
