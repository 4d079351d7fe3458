# Builds one stand-in language pack: a few short spoken OGG files and the manifest.
# Called as: cmake -DCODE=de -DOUT=<packs>/de -DESPEAK=... -DSOX=... -DMANIFEST=... -P make_pack.cmake
set(lines
  "parent_corner|parent corner"
  "shorts_inspiration_1|well done")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(entry ${lines})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 words)
  set(wav "${OUT}/.${name}.wav")
  set(spoken 1)
  if(ESPEAK)
    execute_process(COMMAND "${ESPEAK}" -v "${CODE}" -w "${wav}" "${words}"
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
      set(spoken 0)
    endif()
  else()
    set(spoken 0)
  endif()
  if(NOT spoken)
    # No voice for this language: a short tone stands in, so the pack still downloads.
    execute_process(COMMAND "${SOX}" -n -r 22050 -c 1 "${wav}" synth 0.6 sine 440
                    RESULT_VARIABLE rc)
  endif()
  execute_process(COMMAND "${SOX}" "${wav}" -r 22050 -c 1 -C 0 "${OUT}/${name}.ogg"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sox could not make ${OUT}/${name}.ogg")
  endif()
  file(REMOVE "${wav}")
endforeach()
execute_process(COMMAND "${MANIFEST}" "${CODE}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no manifest for ${CODE}")
endif()
