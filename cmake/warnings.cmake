# Every project target gets the same warnings; they are kept at zero.
add_library(plumeroc_warnings INTERFACE)
target_compile_options(plumeroc_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${PLUMEROC_WERROR}>:-Werror>)

