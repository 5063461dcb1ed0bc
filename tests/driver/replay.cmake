# Records a script's run, replays the recording, and compares what the two runs printed (both
# streams) and their exit statuses.
#   cmake -DEXE=bluelight -DSCRIPT=FILE -DOUT=PREFIX [-DDATA=DIR] -P replay.cmake
set(data_args)
if(DATA)
  set(data_args --data ${DATA})
endif()
execute_process(COMMAND ${EXE} --headless --script ${SCRIPT} ${data_args} --record ${OUT}.rec
                OUTPUT_FILE ${OUT}.recorded.txt ERROR_VARIABLE recorded_errors
                RESULT_VARIABLE recorded_status)
execute_process(COMMAND ${EXE} --replay ${OUT}.rec ${data_args}
                OUTPUT_FILE ${OUT}.replayed.txt ERROR_VARIABLE replayed_errors
                RESULT_VARIABLE replayed_status)
if(NOT recorded_status EQUAL replayed_status)
  message(FATAL_ERROR "the run ended with ${recorded_status}, its replay with "
                      "${replayed_status}: ${replayed_errors}")
endif()
if(NOT recorded_errors STREQUAL replayed_errors)
  message(FATAL_ERROR "standard error differs:\n${recorded_errors}\n---\n${replayed_errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.recorded.txt ${OUT}.replayed.txt
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the replay printed other output: diff ${OUT}.recorded.txt ${OUT}.replayed.txt")
endif()
