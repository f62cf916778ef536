# The layers, as the build holds them (docs/architecture.md draws them).
#
# Every folder of src/ has an include root of its own in the build tree, holding one link to that
# folder: "store/container.h" is found only by a target that links plumeroc_store, directly or
# through the PUBLIC links of what it links. A library links PUBLIC what its headers include and
# PRIVATE what only its sources include, so a PRIVATE dependency stays invisible above it.
#
# A PUBLIC link hands headers on upwards (app's headers name engine's types, so whatever links app
# finds engine's headers too). The include check closes that gap: a file of src/X may include the
# headers of X and of the libraries X links itself, nothing else. It runs before X is compiled, so
# an include that skips a layer fails the build with the file and the include named.

# plumeroc_module(NAME SOURCES...) declares the library of one src/ folder.
function(plumeroc_module name)
  add_library(plumeroc_${name} STATIC ${ARGN})
  target_link_libraries(plumeroc_${name} PRIVATE plumeroc_warnings)
  plumeroc_layer(plumeroc_${name} ${name})
endfunction()

# plumeroc_layer(TARGET FOLDER): TARGET is built from src/FOLDER, whose headers are included as
# "FOLDER/name.h"; its includes are checked against its links.
function(plumeroc_layer target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  set_property(TARGET ${target} PROPERTY PLUMEROC_LAYER ${folder})
  plumeroc_check_includes(${target} ${PROJECT_SOURCE_DIR}/src/${folder})
endfunction()

# plumeroc_check_includes(TARGET DIR [AS LIBRARY]): before TARGET builds, the files of DIR are
# checked against the layer and the links of LIBRARY (TARGET itself by default). The checks are
# made by plumeroc_add_include_checks(), once every link is known.
function(plumeroc_check_includes target dir)
  cmake_parse_arguments(C "" "AS" "" ${ARGN})
  if(NOT C_AS)
    set(C_AS ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY PLUMEROC_INCLUDE_CHECKS "${target}|${dir}|${C_AS}")
endfunction()

function(plumeroc_add_include_checks)
  get_property(checks GLOBAL PROPERTY PLUMEROC_INCLUDE_CHECKS)
  set(layers "")
  foreach(check IN LISTS checks)
    string(REPLACE "|" ";" parts "${check}")
    list(GET parts 2 library)
    get_target_property(layer ${library} PLUMEROC_LAYER)
    list(APPEND layers ${layer})
  endforeach()
  list(REMOVE_DUPLICATES layers)
  string(REPLACE ";" "," layers "${layers}")
  foreach(check IN LISTS checks)
    string(REPLACE "|" ";" parts "${check}")
    list(GET parts 0 target)
    list(GET parts 1 dir)
    list(GET parts 2 library)
    get_target_property(layer ${library} PLUMEROC_LAYER)
    set(allowed ${layer})
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(linked ${link} PLUMEROC_LAYER)
        if(linked)
          list(APPEND allowed ${linked})
        endif()
      endif()
    endforeach()
    string(REPLACE ";" "," allowed "${allowed}")
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
    set(stamp ${PROJECT_BINARY_DIR}/layers/${target}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DALLOWED=${allowed} -DLAYERS=${layers} -DDIR=${dir}
              -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
      DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
      COMMENT "Checking the includes of ${layer} (${target})" VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
  endforeach()
endfunction()
