# The Qt-free computing libraries (numeric/ and the instruments above it):
#   pqt_library(<folder> SOURCES <files...> [LINK <target_link_libraries arguments...>])
# makes the static library pqt_<folder> from the folder's listed files, with
# the strict warnings below on its own sources.
#
# Its headers are included as "<folder>/File.h". Users see them through a
# staging folder of its own in the build tree (include/<folder>/<folder>, a
# link to the source folder), never through the source root, so a library
# sees only its own headers and those of the libraries it links: an include
# of app/ or of a sibling instrument does not compile (tests/layering checks
# this).
include_guard(GLOBAL)

# The computing libraries, each a folder of its own: numeric first, which
# every instrument links; the build, the core tests (tests/<folder>/test_*.cpp),
# the layering check and the fuzz targets all follow this one list.
set(PQT_LIBRARIES numeric significance stats samplesize calculator differences crosstab)

set(PQT_LIBRARY_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wcast-qual
  -Wformat=2 -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough -Wextra-semi
  $<$<CXX_COMPILER_ID:GNU>:-Wuseless-cast -Wduplicated-cond -Wlogical-op>)

function(pqt_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  set(target pqt_${folder})
  add_library(${target} STATIC ${arg_SOURCES})
  set(stage ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${stage})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${stage})
  target_compile_options(${target} PRIVATE ${PQT_LIBRARY_WARNINGS})
  if(arg_LINK)
    target_link_libraries(${target} ${arg_LINK})
  endif()
endfunction()
