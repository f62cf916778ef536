# The include check of one folder, run by the build (cmake/layers.cmake): a file may include the
# headers of its own layer and of the layers its target links; a header of any other layer of the
# program fails the build. Only the program's own spelling ("layer/name.h") is looked at.
#   cmake -DLAYER=ui -DALLOWED=ui,app,... -DLAYERS=text,platform,... -DDIR=... -DROOT=... -DSTAMP=...
#         -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," ";" layers "${LAYERS}")
file(GLOB files ${DIR}/*.h ${DIR}/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(([A-Za-z_]+)/[^\"]*)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    set(folder ${CMAKE_MATCH_2})
    if(folder IN_LIST layers AND NOT folder IN_LIST allowed)
      file(RELATIVE_PATH shown ${ROOT} ${file})
      string(APPEND faults "${shown} includes \"${header}\": ${LAYER} does not link ${folder}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  list(REMOVE_ITEM allowed ${LAYER})
  string(REPLACE ";" " " links "${allowed}")
  # NOTICE prints the lines as they are (FATAL_ERROR would rewrap them).
  message(NOTICE "${faults}${LAYER} may include its own headers and those of: ${links}\n"
                 "(the links of its CMakeLists.txt; the layers are drawn in docs/architecture.md)")
  message(FATAL_ERROR "An include skips a layer.")
endif()
file(TOUCH ${STAMP})
