# Skeletons and stand-in sounds of the menu, written into the build's datafiles folder.
tc_write_skeletons(${CMAKE_CURRENT_LIST_DIR}/skeletons.json menu tc_menu_art_outputs)
find_program(TC_SOX_MENU sox)
if(TC_SOX_MENU)
  set(tc_menu_sound_stamp ${CMAKE_BINARY_DIR}/datafiles/.menu_sounds.stamp)
  add_custom_command(OUTPUT ${tc_menu_sound_stamp}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/voice/make_voice.sh ${CMAKE_BINARY_DIR}/datafiles
            ${CMAKE_CURRENT_LIST_DIR}/menu.sounds
    COMMAND ${CMAKE_COMMAND} -E touch ${tc_menu_sound_stamp}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/voice/make_voice.sh ${CMAKE_CURRENT_LIST_DIR}/menu.sounds
    COMMENT "Synthesising the menu's stand-in sounds")
  list(APPEND tc_menu_art_outputs ${tc_menu_sound_stamp})
else()
  message(WARNING "sox not found: the menu has no notes or bleats")
endif()
add_custom_target(tc_menu_art ALL DEPENDS ${tc_menu_art_outputs})
