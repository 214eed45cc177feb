# Fails when a source of the window layer includes a header of Qt or of the
# Windows API: the layer must build and test without either.
file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.cpp)
set(found "")
foreach(f IN LISTS sources)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|windows\\.h|commctrl\\.h|winuser\\.h)")
  if(lines)
    list(APPEND found "${f}: ${lines}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "toolkit headers in the window layer:\n${found}")
endif()
message(STATUS "no toolkit header in ${DIR}")
