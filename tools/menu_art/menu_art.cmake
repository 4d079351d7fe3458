# Stand-in skeletons and sounds of the menu, written into the build's datafiles folder.
# (The menu's plain pictures are listed in datafiles/art/menu.json.)
find_package(Python3 COMPONENTS Interpreter)
set(tc_menu_art_outputs)
if(Python3_Interpreter_FOUND)
  set(tc_menu_skel_stamp ${CMAKE_BINARY_DIR}/datafiles/.menu_skeletons.stamp)
  add_custom_command(OUTPUT ${tc_menu_skel_stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py
            ${CMAKE_CURRENT_LIST_DIR}/skeletons.json ${CMAKE_BINARY_DIR}/datafiles
    COMMAND ${CMAKE_COMMAND} -E touch ${tc_menu_skel_stamp}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py
            ${CMAKE_CURRENT_LIST_DIR}/skeletons.json
    COMMENT "Writing the menu's stand-in skeletons")
  list(APPEND tc_menu_art_outputs ${tc_menu_skel_stamp})
else()
  message(WARNING "python3 not found: the menu has no sheep skeleton")
endif()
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
