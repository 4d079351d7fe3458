# Pictures drawn as SVG (datafiles/art/README.md): every datafiles/art/**/*.svg becomes the PNG
# of the same path under build/datafiles, one command a picture, so that editing one SVG
# redraws only that picture. A flat picture keeps its SVG's own width and height; a skeleton's
# picture takes the size its skeleton description gives.
#
# Also here, because the pictures depend on them: the skeleton descriptions of every area, and
# tc_write_skeletons(), the command that writes one description's skeleton files.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TC_RSVG_CONVERT rsvg-convert)
if(NOT TC_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin "
                      "(tools/deps.sh installs it)")
endif()

set(TC_ART_DIR ${CMAKE_SOURCE_DIR}/datafiles/art)
set(TC_MAKE_SKELETON ${CMAKE_SOURCE_DIR}/tools/skeleton/make_skeleton.py)
file(GLOB TC_SKELETON_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/datafiles/skeletons/*.json)
list(APPEND TC_SKELETON_DESCRIPTIONS
     ${CMAKE_SOURCE_DIR}/tools/framework_art/framework_skeletons.json
     ${CMAKE_SOURCE_DIR}/tools/menu_art/skeletons.json)
file(GLOB_RECURSE tc_svgs CONFIGURE_DEPENDS RELATIVE ${TC_ART_DIR} ${TC_ART_DIR}/*.svg)

# Which SVGs are skeleton pictures, and at what size: asked of the skeleton writer, again
# whenever a description or the writer changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${TC_SKELETON_DESCRIPTIONS} ${TC_MAKE_SKELETON})
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${TC_MAKE_SKELETON} --pictures ${TC_ART_DIR} ${TC_SKELETON_DESCRIPTIONS}
  OUTPUT_VARIABLE tc_skeleton_pictures
  RESULT_VARIABLE tc_rc)
if(NOT tc_rc EQUAL 0)
  message(FATAL_ERROR "make_skeleton.py --pictures failed")
endif()
string(REPLACE "\n" ";" tc_skeleton_pictures "${tc_skeleton_pictures}")
foreach(line ${tc_skeleton_pictures})
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 svg)
  list(GET fields 1 w)
  list(GET fields 2 h)
  list(GET fields 3 desc)
  string(MAKE_C_IDENTIFIER "${svg}" key)
  set(tc_svg_size_${key} ${w} ${h})
  string(MAKE_C_IDENTIFIER "${desc}" dkey)
  string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
  list(APPEND tc_skeleton_pngs_${dkey} ${CMAKE_BINARY_DIR}/datafiles/${png})
endforeach()

set(tc_svg_outputs)
set(tc_svg_made)
foreach(svg ${tc_svgs})
  string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
  set(out ${CMAKE_BINARY_DIR}/datafiles/${png})
  string(MAKE_C_IDENTIFIER "${svg}" key)
  set(size)
  if(DEFINED tc_svg_size_${key})
    list(GET tc_svg_size_${key} 0 w)
    list(GET tc_svg_size_${key} 1 h)
    set(size --width ${w} --height ${h})
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${TC_RSVG_CONVERT} ${size} --format png --output ${out} ${TC_ART_DIR}/${svg}
    DEPENDS ${TC_ART_DIR}/${svg}
    COMMENT "Drawing ${png}"
    VERBATIM)
  list(APPEND tc_svg_outputs ${out})
  list(APPEND tc_svg_made ${png})
endforeach()
# tc_art is every picture of the game; tests that show pictures depend on it.
add_custom_target(tc_art ALL DEPENDS ${tc_svg_outputs})

# The PNGs that SVGs make, one a line: a change to the set rewrites the skeletons below.
set(TC_SVG_MADE_LIST ${CMAKE_BINARY_DIR}/svg_pictures.txt)
string(REPLACE ";" "\n" tc_svg_made_text "${tc_svg_made}")
file(CONFIGURE OUTPUT ${TC_SVG_MADE_LIST} CONTENT "${tc_svg_made_text}\n" @ONLY)

# tc_write_skeletons(DESCRIPTION NAME STAMP_VAR [THEN command...] [DEPENDS file...]): a
# command that writes the skeleton files of one description into build/datafiles after the
# SVG pictures they show, then runs the optional command on them; STAMP_VAR receives the
# output to hang a target on. Any change to the set of SVGs rewrites them, so a skeleton whose
# body.svg came or went names the right pictures.
function(tc_write_skeletons desc name stamp_var)
  cmake_parse_arguments(S "" "" "THEN;DEPENDS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${desc}" dkey)
  set(stamp ${CMAKE_BINARY_DIR}/datafiles/.skeletons_${name}.stamp)
  set(then)
  if(S_THEN)
    set(then COMMAND ${S_THEN})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${TC_MAKE_SKELETON} ${desc} ${CMAKE_BINARY_DIR}/datafiles
            --art ${TC_ART_DIR}
    ${then}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${desc} ${TC_MAKE_SKELETON} ${tc_skeleton_pngs_${dkey}} ${TC_SVG_MADE_LIST}
            ${S_DEPENDS}
    COMMENT "Writing the skeletons of ${name}"
    VERBATIM)
  set(${stamp_var} ${stamp} PARENT_SCOPE)
endfunction()
