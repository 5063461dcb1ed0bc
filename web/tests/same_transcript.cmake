# Runs one driver script with the native driver and with the wasm driver under node and fails
# unless both print the same standard output, byte for byte, and exit with the same status.
#   cmake -DNATIVE=EXE -DWASM=bluelight.js -DSCRIPT=FILE [-DARGS=a;b] -DOUT=PREFIX -P same_transcript.cmake
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${NATIVE} --headless --script ${SCRIPT} ${ARGS}
                OUTPUT_FILE ${OUT}.native.txt ERROR_VARIABLE native_err RESULT_VARIABLE native_status)
# The 3.1.6 glue would take node 20's fetch for a browser's; without it, it reads files.
execute_process(COMMAND node --no-experimental-fetch ${WASM} --headless --script ${SCRIPT} ${ARGS}
                OUTPUT_FILE ${OUT}.wasm.txt ERROR_VARIABLE wasm_err RESULT_VARIABLE wasm_status)
if(NOT native_status STREQUAL wasm_status)
  message(FATAL_ERROR "exit status: native ${native_status}, wasm ${wasm_status}\n"
                      "native stderr: ${native_err}\nwasm stderr: ${wasm_err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.native.txt ${OUT}.wasm.txt
                RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff ${OUT}.native.txt ${OUT}.wasm.txt OUTPUT_VARIABLE diff_text)
  message(FATAL_ERROR "the transcripts differ (native <, wasm >):\n${diff_text}")
endif()
file(STRINGS ${OUT}.native.txt lines)
list(LENGTH lines count)
message(STATUS "${count} lines alike, exit status ${native_status}")
