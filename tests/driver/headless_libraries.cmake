# A headless run of the driver loads no window, GL or sound library (the window's program does).
#   cmake -DEXE=bluelight -P headless_libraries.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${EXE} --headless --script -
                INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE loaded RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the empty script ended with status ${status}")
endif()
string(REGEX MATCHALL "calling init: [^\n]*(SDL|epoxy|libGL|libEGL|asound|pulse|X11|wayland)[^\n]*"
       window_libraries "${loaded}")
if(window_libraries)
  message(FATAL_ERROR "a headless run loads: ${window_libraries}")
endif()
if(NOT loaded MATCHES "calling init: [^\n]*libc\\.so")
  message(FATAL_ERROR "LD_DEBUG named no library at all; the check saw nothing:\n${loaded}")
endif()
