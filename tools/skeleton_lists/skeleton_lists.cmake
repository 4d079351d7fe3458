# Skeletons of the mini-games: every datafiles/skeletons/*.json description (format in
# datafiles/skeletons/README.md) is written into the build's datafiles.
file(GLOB tc_skeleton_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/datafiles/skeletons/*.json)
set(tc_skeleton_list_stamps)
foreach(desc ${tc_skeleton_lists})
  get_filename_component(stem ${desc} NAME_WE)
  tc_write_skeletons(${desc} ${stem} stamp)
  list(APPEND tc_skeleton_list_stamps ${stamp})
endforeach()
add_custom_target(tc_skeleton_lists ALL DEPENDS ${tc_skeleton_list_stamps})
