# Every project target gets the same warnings; they are kept at zero.
add_library(plumeroc_warnings INTERFACE)
target_compile_options(plumeroc_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${PLUMEROC_WERROR}>:-Werror>)

# plumeroc_module(NAME SOURCES...) declares the library of one src/ folder.
function(plumeroc_module name)
  add_library(plumeroc_${name} STATIC ${ARGN})
  target_include_directories(plumeroc_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(plumeroc_${name} PRIVATE plumeroc_warnings)
endfunction()
