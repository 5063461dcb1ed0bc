# Runs a picture script against the drawn game and compares every picture it takes
# (`screenshot NAME.png`, written in OUT) with its reference in REF.
# With DATA, the script plays the scenes of that folder; with REPORTS, standard error must hold
# each of those lines (|-separated) exactly once.
# With ARGS (|-separated), the window is opened with them (--size WxH, --safe-area L,T,R,B).
#   cmake -DEXE=bluelight -DCOMPARE=picture_compare -DSCRIPT=FILE -DOUT=DIR -DREF=DIR
#         [-DDATA=DIR] [-DREPORTS=line|line] [-DARGS=arg|arg] -P pictures.cmake
file(MAKE_DIRECTORY ${OUT})
set(data_args)
if(DATA)
  set(data_args --data ${DATA})
endif()
set(window_args)
if(ARGS)
  string(REPLACE "|" ";" window_args "${ARGS}")
endif()
execute_process(COMMAND ${EXE} --window --script ${SCRIPT} ${data_args} ${window_args}
                WORKING_DIRECTORY ${OUT}
                OUTPUT_VARIABLE out ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the picture script ended with status ${status}:\n${out}\n${errors}")
endif()
if(REPORTS)
  string(REPLACE "|" ";" REPORTS "${REPORTS}")
  foreach(report ${REPORTS})
    string(FIND "${errors}" "${report}" first)
    string(FIND "${errors}" "${report}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
      message(FATAL_ERROR "standard error should say once: ${report}\nit says:\n${errors}")
    endif()
  endforeach()
endif()
file(STRINGS ${SCRIPT} shots REGEX "^screenshot ")
if(NOT shots)
  message(FATAL_ERROR "${SCRIPT} takes no picture")
endif()
foreach(shot ${shots})
  string(REGEX REPLACE "^screenshot +" "" name "${shot}")
  execute_process(COMMAND ${COMPARE} ${OUT}/${name} ${REF}/${name}
                  OUTPUT_VARIABLE said ERROR_VARIABLE complaint RESULT_VARIABLE differ)
  message(STATUS "${said}${complaint}")
  if(differ)
    message(FATAL_ERROR "${name} no longer looks like its reference (tools/refresh-pictures "
                        "takes new ones; look at each before committing it)")
  endif()
endforeach()
