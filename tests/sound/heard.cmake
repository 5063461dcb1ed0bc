# Plays a sound script against the drawn game with SDL's disk audio driver and listens to the
# file it wrote: the script's first line says what must be heard at its end,
# "# heard: SECONDS CHECK [ARGS]" (see sound_check.cpp). Every expect of the script must hold.
# The disk driver writes at about the pace of the wall clock, a little behind on a busy
# machine: a script runs well longer after its last change than the seconds it has listened to.
#   cmake -DEXE=bluelight -DCHECK=sound_check -DSCRIPT=FILE -DOUT=FILE -P heard.cmake
file(STRINGS ${SCRIPT} heard REGEX "^# heard: " LIMIT_COUNT 1)
if(NOT heard)
  message(FATAL_ERROR "${SCRIPT} says nothing of what is heard")
endif()
string(REGEX REPLACE "^# heard: +" "" heard "${heard}")
separate_arguments(heard)
file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${OUT}
                        SDL_VIDEODRIVER=offscreen
                        ${EXE} --window --size 320x180 --script ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR out MATCHES "FAIL")
  message(FATAL_ERROR "the sound script ended with status ${status}:\n${out}\n${errors}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} ${heard}
                OUTPUT_VARIABLE said ERROR_VARIABLE complaint RESULT_VARIABLE differ)
message(STATUS "${said}${complaint}")
if(differ)
  message(FATAL_ERROR "${OUT} does not sound as ${SCRIPT} says (${heard}):\n${said}${complaint}")
endif()
