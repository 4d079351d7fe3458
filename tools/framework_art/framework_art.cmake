# Stand-in skeletons of the mini-game framework: the canvas, the hint hand and the bear.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(tc_framework_art_desc ${CMAKE_CURRENT_LIST_DIR}/framework_skeletons.json)
set(tc_framework_art_stamp ${CMAKE_BINARY_DIR}/datafiles/.framework_art.stamp)
add_custom_command(OUTPUT ${tc_framework_art_stamp}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py
          ${tc_framework_art_desc} ${CMAKE_BINARY_DIR}/datafiles
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/canvas_roll.py
          ${CMAKE_BINARY_DIR}/datafiles/shorts/canvas/canvas/canvas.json
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_framework_art_stamp}
  DEPENDS ${tc_framework_art_desc} ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py
          ${CMAKE_CURRENT_LIST_DIR}/canvas_roll.py
  COMMENT "Writing the framework's stand-in skeletons")
add_custom_target(tc_framework_art ALL DEPENDS ${tc_framework_art_stamp})
