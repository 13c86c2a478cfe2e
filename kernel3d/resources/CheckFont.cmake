# Regenerates the font into WORK and fails when it differs from the committed one.
execute_process(COMMAND ${PYTHON} ${SCRIPT} --output ${WORK}/Font3D.generated.xml RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "font generator failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/Font3D.generated.xml ${COMMITTED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "kernel3d/resources/Font3D.xml is not what tools/make_font3d.py makes; regenerate it")
endif()
