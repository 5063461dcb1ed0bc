# The game played in a window is recorded (--record) for a few seconds until it is closed
# (SIGINT, which SDL turns into the window's close), then replayed headless (--replay): the
# replay prints what the played run printed. HOME is a folder of the test's own, so the player's
# preference file is never touched.
#   cmake -DEXE=bluelight -DOUT=DIR -P played_replay.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/home)
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${OUT}/home --unset=XDG_DATA_HOME
                        --unset=XDG_CONFIG_HOME --unset=XDG_STATE_HOME
                        timeout -s INT 6 ${EXE} --record ${OUT}/run.rec
                OUTPUT_VARIABLE played ERROR_VARIABLE played_errors RESULT_VARIABLE played_status)
if(NOT EXISTS ${OUT}/run.rec)
  message(FATAL_ERROR "no recording was written (status ${played_status}):\n${played_errors}")
endif()
execute_process(COMMAND ${EXE} --replay ${OUT}/run.rec
                OUTPUT_VARIABLE replayed ERROR_VARIABLE replay_errors RESULT_VARIABLE replay_status)
if(NOT replay_status EQUAL 0)
  message(FATAL_ERROR "the replay ended with ${replay_status}:\n${replay_errors}")
endif()
# The driver's own notices are the replay's, not the game's.
string(REGEX REPLACE "\\[driver\\][^\n]*\n" "" replayed "${replayed}")
if(NOT played MATCHES "\\[scene\\] Splash")
  message(FATAL_ERROR "the played run did not reach the splash:\n${played}\n${played_errors}")
endif()
if(NOT played STREQUAL replayed)
  file(WRITE ${OUT}/played.txt "${played}")
  file(WRITE ${OUT}/replayed.txt "${replayed}")
  message(FATAL_ERROR "the replay printed something else: diff ${OUT}/played.txt "
                      "${OUT}/replayed.txt")
endif()
