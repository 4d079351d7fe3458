# Test recordings for the audio layer, synthesised at build time into
# ${CMAKE_BINARY_DIR}/test-audio (target tc_test_audio). Nothing is committed. Only the
# tests and benchmarks that play them build them, so the game's build leaves them out.
find_program(TC_SOX_AUDIO sox)
if(NOT TC_SOX_AUDIO)
  message(WARNING "sox not found: the audio tests have no recordings")
  return()
endif()
set(tc_test_audio_stamp ${CMAKE_BINARY_DIR}/test-audio/.stamp)
add_custom_command(OUTPUT ${tc_test_audio_stamp}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_test_audio.sh ${CMAKE_BINARY_DIR}/test-audio
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_test_audio_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_test_audio.sh
  COMMENT "Synthesising the audio test recordings")
add_custom_target(tc_test_audio DEPENDS ${tc_test_audio_stamp})
