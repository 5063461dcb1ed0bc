# Runs one driver scenario headless and then against the drawn game: the two runs must print
# the same, byte for byte, and end with the same status.
#   cmake -DEXE=bluelight -DSCRIPT=FILE [-DARGS=a|b] -P same_transcript.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${EXE} --headless --script ${SCRIPT} ${ARGS}
                OUTPUT_VARIABLE headless ERROR_VARIABLE headless_errors
                RESULT_VARIABLE headless_status)
execute_process(COMMAND ${EXE} --window --size 160x90 --script ${SCRIPT} ${ARGS}
                OUTPUT_VARIABLE drawn ERROR_VARIABLE drawn_errors RESULT_VARIABLE drawn_status)
if(NOT headless_status EQUAL drawn_status)
  message(FATAL_ERROR "headless status ${headless_status}, drawn ${drawn_status}\n"
                      "drawn standard error:\n${drawn_errors}")
endif()
if(NOT headless STREQUAL drawn)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/headless.txt "${headless}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/drawn.txt "${drawn}")
  message(FATAL_ERROR "the drawn run printed something else: diff "
                      "${CMAKE_CURRENT_BINARY_DIR}/headless.txt ${CMAKE_CURRENT_BINARY_DIR}/drawn.txt")
endif()
