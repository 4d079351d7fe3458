# Skeletons of the mini-game framework: the canvas, the hint hand and the bear. The canvas's
# "scene" bone then gets its roll over the scene square (canvas_roll.py).
tc_write_skeletons(${CMAKE_CURRENT_LIST_DIR}/framework_skeletons.json framework stamp
  THEN ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/canvas_roll.py
       ${CMAKE_BINARY_DIR}/datafiles/shorts/canvas/canvas/canvas.json
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/canvas_roll.py)
add_custom_target(tc_framework_art ALL DEPENDS ${stamp})
