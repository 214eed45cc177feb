# Fails when a source of the window layer includes a header of Qt or of the
# Windows API: the layer must build and test without either. A file whose
# name ends in _windows.cpp is the Windows side of platform file access
# (the safe save, its test of a file held open), compiled only for Windows:
# it may include windows.h for the file functions, and still no Qt and no
# header of the Windows GUI.
file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.cpp)
set(found "")
foreach(f IN LISTS sources)
  if(f MATCHES "_windows\\.cpp$")
    set(forbidden "(Q[A-Za-z]|qt|commctrl\\.h|winuser\\.h)")
  else()
    set(forbidden "(Q[A-Za-z]|qt|windows\\.h|commctrl\\.h|winuser\\.h)")
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${forbidden}")
  if(lines)
    list(APPEND found "${f}: ${lines}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "toolkit headers in the window layer:\n${found}")
endif()
message(STATUS "no toolkit header in ${DIR}")
