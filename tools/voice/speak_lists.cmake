# Shared by tools/voice (English, the game's own files) and tools/packs (the other
# languages): where voice lists are, which espeak-ng voice speaks each language, and
# tc_speak_lists, which speaks one language's lists, one build step per list. Each folder
# that uses it includes it, so its variables are set in that folder's scope.

set(TC_VOICE_SOURCE ${CMAKE_SOURCE_DIR}/datafiles/voice)
set(TC_VOICE_TOOLS ${CMAKE_SOURCE_DIR}/tools/voice)
# Spoken lines by what shaped them; builds that share it speak each text once.
set(TC_VOICE_CACHE ${CMAKE_BINARY_DIR}/voice-cache CACHE PATH
    "Folder of already spoken voice lines, keyed by their words and voice")
set(TC_VOICE_BUILD ${CMAKE_BINARY_DIR}/voice)

find_program(TC_ESPEAK espeak-ng)
get_property(tc_espeak_warned GLOBAL PROPERTY TC_ESPEAK_WARNED)
if(NOT TC_ESPEAK AND NOT tc_espeak_warned)
  message(WARNING "espeak-ng not found: every voice line is a tone")
  set_property(GLOBAL PROPERTY TC_ESPEAK_WARNED ON)
endif()

# TC_VOICE_CODES: the codes of languages.txt; TC_VOICE_OF_<code>: its espeak-ng voice.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TC_VOICE_SOURCE}/languages.txt)
file(STRINGS ${TC_VOICE_SOURCE}/languages.txt tc_voice_rows REGEX "^[a-z][a-z]\t")
set(TC_VOICE_CODES)
foreach(row ${tc_voice_rows})
  string(REPLACE "\t" ";" cells "${row}")
  list(GET cells 0 code)
  list(GET cells 1 voice)
  list(APPEND TC_VOICE_CODES ${code})
  set(TC_VOICE_OF_${code} ${voice})
endforeach()

# tc_speak_lists(CODE LIST...): speaks each list into ${TC_VOICE_BUILD}/CODE/<area>/ and
# sets tc_spoken (the steps' stamps) and tc_areas (the areas, comma-separated) in the caller.
function(tc_speak_lists code)
  set(voice ${TC_VOICE_OF_${code}})
  if(NOT TC_ESPEAK)
    set(voice -)
  endif()
  set(stamps)
  set(areas)
  foreach(list ${ARGN})
    get_filename_component(area ${list} NAME_WE)
    set(dir ${TC_VOICE_BUILD}/${code}/${area})
    add_custom_command(OUTPUT ${dir}.stamp
      COMMAND sh ${TC_VOICE_TOOLS}/speak_list.sh ${voice} ${TC_VOICE_CACHE} ${dir} ${list}
      COMMAND ${CMAKE_COMMAND} -E touch ${dir}.stamp
      DEPENDS ${TC_VOICE_TOOLS}/speak_list.sh ${list}
      COMMENT "Speaking ${code}/${area}"
      VERBATIM)
    list(APPEND stamps ${dir}.stamp)
    list(APPEND areas ${area})
  endforeach()
  string(REPLACE ";" "," areas "${areas}")
  set(tc_spoken ${stamps} PARENT_SCOPE)
  set(tc_areas "${areas}" PARENT_SCOPE)
endfunction()
