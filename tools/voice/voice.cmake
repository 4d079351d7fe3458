# Voice lines and stand-in sounds, written into the build's datafiles folder.
# datafiles/voice/*.voice are the English lines: spoken into datafiles/en, part of the game.
# datafiles/voice/<code>/*.voice are the same lines in each other language: spoken into
# that language's pack by tools/packs. Every *.sounds list is synthesised by sox.
# tc_voice_check stops the build first when a language lacks a line the game asks for, or
# when two lists define one name (datafiles/voice/README.md has the rules).
include(${CMAKE_CURRENT_LIST_DIR}/speak_lists.cmake)

pkg_check_modules(TC_VOICE_ICU REQUIRED IMPORTED_TARGET icu-uc)
add_executable(tc_voice_check ${CMAKE_CURRENT_LIST_DIR}/check_lines.cpp
               ${CMAKE_SOURCE_DIR}/localisation/text_table_data.cpp)
target_include_directories(tc_voice_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tc_voice_check PRIVATE PkgConfig::TC_VOICE_ICU nlohmann_json::nlohmann_json)

file(GLOB_RECURSE tc_voice_sources CONFIGURE_DEPENDS
     ${TC_VOICE_SOURCE}/*.voice ${TC_VOICE_SOURCE}/*.txt)
set(tc_voice_checked ${TC_VOICE_BUILD}/lists.checked)
add_custom_command(OUTPUT ${tc_voice_checked}
  COMMAND tc_voice_check lists ${TC_VOICE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_voice_checked}
  DEPENDS tc_voice_check ${tc_voice_sources}
  COMMENT "Checking the voice lines of every language"
  VERBATIM)
add_custom_target(tc_voice_lists_checked ALL DEPENDS ${tc_voice_checked})

find_program(TC_SOX sox)
if(NOT TC_SOX)
  message(WARNING "sox not found: no stand-in sounds or voice lines are generated")
  return()
endif()

file(GLOB tc_sound_lists CONFIGURE_DEPENDS ${TC_VOICE_SOURCE}/*.sounds)
set(tc_sounds_stamp ${CMAKE_BINARY_DIR}/datafiles/.sounds.stamp)
add_custom_command(OUTPUT ${tc_sounds_stamp}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_voice.sh ${CMAKE_BINARY_DIR}/datafiles ${tc_sound_lists}
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_sounds_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_voice.sh ${tc_sound_lists}
  COMMENT "Synthesising stand-in sounds"
  VERBATIM)

file(GLOB tc_english_lists CONFIGURE_DEPENDS ${TC_VOICE_SOURCE}/*.voice)
tc_speak_lists(en ${tc_english_lists})
set(tc_english_stamp ${CMAKE_BINARY_DIR}/datafiles/.voice_en.stamp)
add_custom_command(OUTPUT ${tc_english_stamp}
  COMMAND ${CMAKE_COMMAND} -DFROM=${TC_VOICE_BUILD}/en -DAREAS=${tc_areas}
          -DOUT=${CMAKE_BINARY_DIR}/datafiles/en -P ${CMAKE_CURRENT_LIST_DIR}/gather_lines.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_english_stamp}
  DEPENDS ${tc_spoken} ${CMAKE_CURRENT_LIST_DIR}/gather_lines.cmake
  COMMENT "Gathering the English voice lines"
  VERBATIM)
add_custom_target(tc_voice ALL DEPENDS ${tc_sounds_stamp} ${tc_english_stamp})
add_dependencies(tc_voice tc_voice_lists_checked)
