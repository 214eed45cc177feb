# Fails when a front end's own source (not its tests) includes a header of
# numtext/ or table/: a shell talks to the window layer and to its toolkit,
# never past the layer to the computation.
include(${CMAKE_CURRENT_LIST_DIR}/include_scan.cmake)
set(sources "")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE found ${dir}/*.h ${dir}/*.cpp)
  list(APPEND sources ${found})
endforeach()
# A page's installed packages are no source of its own.
list(FILTER sources EXCLUDE REGEX "/(tests|node_modules)/")
kb_find_includes(past_the_layer "(numtext|table)/" ${sources})
kb_fail_on_includes("front-end sources reaching past the window layer" ${past_the_layer})
message(STATUS "the front ends in ${DIRS} include only the window layer")
