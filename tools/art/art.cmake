# Stand-in shapes: every datafiles/art/*.json list is drawn into the build's datafiles, except
# the pictures that an SVG already draws.
add_executable(make_art ${CMAKE_CURRENT_LIST_DIR}/make_art.cpp)
target_link_libraries(make_art PRIVATE nlohmann_json::nlohmann_json)
target_compile_options(make_art PRIVATE -Wno-missing-field-initializers)
file(GLOB tc_art_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/datafiles/art/*.json)
set(tc_art_stamp ${CMAKE_BINARY_DIR}/datafiles/.art.stamp)
add_custom_command(OUTPUT ${tc_art_stamp}
  COMMAND make_art --except ${TC_SVG_MADE_LIST} ${CMAKE_BINARY_DIR}/datafiles ${tc_art_lists}
  COMMAND ${CMAKE_COMMAND} -E touch ${tc_art_stamp}
  DEPENDS make_art ${tc_art_lists} ${TC_SVG_MADE_LIST}
  COMMENT "Drawing stand-in shapes")
add_custom_target(tc_art_shapes DEPENDS ${tc_art_stamp})
add_dependencies(tc_art tc_art_shapes)
