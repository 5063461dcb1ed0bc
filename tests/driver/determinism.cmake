# Runs one script twice and compares the two outputs byte for byte.
#   cmake -DEXE=bluelight -DSCRIPT=FILE -DOUT=PREFIX -P determinism.cmake
foreach(run 1 2)
  execute_process(COMMAND ${EXE} --headless --script ${SCRIPT} --seed 7
                  OUTPUT_FILE ${OUT}.${run}.txt ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with status ${status}: ${errors}")
  endif()
endforeach()
file(SIZE ${OUT}.1.txt size)
if(size EQUAL 0)
  message(FATAL_ERROR "the script printed nothing")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.1.txt ${OUT}.2.txt
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two runs printed different output: diff ${OUT}.1.txt ${OUT}.2.txt")
endif()
