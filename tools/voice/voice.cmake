# Stand-in sounds and English voice lines: every datafiles/voice/*.voice and *.sounds list
# is rendered with espeak-ng and sox into the build's datafiles folder.
find_program(TC_SOX sox)
if(NOT TC_SOX)
  message(WARNING "sox not found: no stand-in sounds or voice lines are generated")
  return()
endif()
file(GLOB tc_voice_lists CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/datafiles/voice/*.voice ${CMAKE_SOURCE_DIR}/datafiles/voice/*.sounds)
set(tc_voice_stamp ${CMAKE_BINARY_DIR}/datafiles/.voice.stamp)
add_custom_command(OUTPUT ${tc_voice_stamp}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_voice.sh ${CMAKE_BINARY_DIR}/datafiles ${tc_voice_lists}
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_voice_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_voice.sh ${tc_voice_lists}
  COMMENT "Speaking stand-in voice lines")
add_custom_target(tc_voice ALL DEPENDS ${tc_voice_stamp})
