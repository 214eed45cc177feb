# Fails when a source of the window layer includes a header of Qt or of the
# Windows API: the layer must build and test without either. A file whose
# name ends in _windows.cpp is the Windows side of platform file access
# (the safe save, its test of a file held open), compiled only for Windows:
# it may include windows.h for the file functions, and still no Qt and no
# header of the Windows GUI.
include(${CMAKE_CURRENT_LIST_DIR}/include_scan.cmake)
file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.cpp)
set(platform ${sources})
list(FILTER platform INCLUDE REGEX "_windows\\.cpp$")
set(portable ${sources})
list(FILTER portable EXCLUDE REGEX "_windows\\.cpp$")
kb_find_includes(in_platform "(Q[A-Za-z]|qt|commctrl\\.h|winuser\\.h)" ${platform})
kb_find_includes(in_portable "(Q[A-Za-z]|qt|windows\\.h|commctrl\\.h|winuser\\.h)" ${portable})
kb_fail_on_includes("toolkit headers in the window layer" ${in_platform} ${in_portable})
message(STATUS "no toolkit header in ${DIR}")
