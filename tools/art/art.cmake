# Stand-in pictures: every datafiles/art/*.json list is drawn into the build's datafiles.
add_executable(make_art ${CMAKE_CURRENT_LIST_DIR}/make_art.cpp)
target_link_libraries(make_art PRIVATE nlohmann_json::nlohmann_json)
target_compile_options(make_art PRIVATE -Wno-missing-field-initializers)
file(GLOB tc_art_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/datafiles/art/*.json)
set(tc_art_stamp ${CMAKE_BINARY_DIR}/datafiles/.art.stamp)
add_custom_command(OUTPUT ${tc_art_stamp}
  COMMAND make_art ${CMAKE_BINARY_DIR}/datafiles ${tc_art_lists}
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_art_stamp}
  DEPENDS make_art ${tc_art_lists}
  COMMENT "Drawing stand-in pictures")
add_custom_target(tc_art ALL DEPENDS ${tc_art_stamp})
