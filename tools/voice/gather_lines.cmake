# Makes OUT hold exactly the spoken lines of one language: the files of FROM/<area>/ for
# each of AREAS (comma-separated), linked where the file system allows, else copied.
#   cmake -DFROM=<build>/voice/de -DAREAS=shell,short_0 -DOUT=<packs>/de -P gather_lines.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
string(REPLACE "," ";" areas "${AREAS}")
foreach(area ${areas})
  file(GLOB lines "${FROM}/${area}/*.ogg")
  foreach(line ${lines})
    get_filename_component(name "${line}" NAME)
    if(EXISTS "${OUT}/${name}")
      message(FATAL_ERROR "${name} comes from two lists of ${FROM}")
    endif()
    file(CREATE_LINK "${line}" "${OUT}/${name}" COPY_ON_ERROR)
  endforeach()
endforeach()
