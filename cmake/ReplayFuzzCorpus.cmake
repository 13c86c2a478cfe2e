# Replays a fuzz target's corpus (PROGRAM over CORPUS) with a temporary folder of its own
# (SCRATCH) and fails when the run fails or leaves anything behind in that folder.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${SCRATCH}" "${PROGRAM}" "${CORPUS}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${SCRATCH}/*")
if(left)
  message(FATAL_ERROR "${PROGRAM} left in the temporary folder: ${left}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
