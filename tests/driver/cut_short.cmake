# A recording whose run was killed (no end line, its last line cut off) replays up to its last
# whole frame, says so once, and prints what the recorded run printed up to there.
#   cmake -DEXE=bluelight -DSCRIPT=FILE -DOUT=PREFIX -P cut_short.cmake
execute_process(COMMAND ${EXE} --headless --script ${SCRIPT} --record ${OUT}.rec
                OUTPUT_FILE ${OUT}.recorded.txt RESULT_VARIABLE recorded_status)
if(NOT recorded_status EQUAL 0)
  message(FATAL_ERROR "the recorded run ended with ${recorded_status}")
endif()
file(READ ${OUT}.rec whole)
# Cut in the middle of the last frame's line, as a kill leaves it.
string(FIND "${whole}" " frame " last_frame REVERSE)
math(EXPR cut "${last_frame} + 4")
string(SUBSTRING "${whole}" 0 ${cut} cut_text)
file(WRITE ${OUT}.cut.rec "${cut_text}")
execute_process(COMMAND ${EXE} --replay ${OUT}.cut.rec
                OUTPUT_VARIABLE replayed ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the cut-short replay ended with ${status}: ${errors}")
endif()
if(NOT errors MATCHES "^bluelight: the recording [^\n]*cut.rec was cut short \\(no end line\\): it plays up to its last whole frame, [0-9]+ frames\n$")
  message(FATAL_ERROR "standard error does not say it was cut short, once:\n${errors}")
endif()
file(READ ${OUT}.recorded.txt recorded)
string(LENGTH "${replayed}" n)
string(SUBSTRING "${recorded}" 0 ${n} start)
if(n EQUAL 0 OR NOT start STREQUAL replayed)
  message(FATAL_ERROR "the replay printed what the run did not:\n${replayed}")
endif()
