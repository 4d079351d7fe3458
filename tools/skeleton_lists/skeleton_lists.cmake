# Stand-in skeletons: every datafiles/skeletons/*.json description (see
# tools/skeleton/make_skeleton.py) is written into the build's datafiles.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB tc_skeleton_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/datafiles/skeletons/*.json)
set(tc_skeleton_list_stamps)
foreach(desc ${tc_skeleton_lists})
  get_filename_component(stem ${desc} NAME_WE)
  set(stamp ${CMAKE_BINARY_DIR}/datafiles/.skeletons_${stem}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py
            ${desc} ${CMAKE_BINARY_DIR}/datafiles
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${desc} ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py
    COMMENT "Writing stand-in skeletons of ${stem}")
  list(APPEND tc_skeleton_list_stamps ${stamp})
endforeach()
add_custom_target(tc_skeleton_lists ALL DEPENDS ${tc_skeleton_list_stamps})
