# The scan that the include checks share: which sources name a header of a
# kind in an #include line.

# Sets out to one "file: lines" entry for each of the files (the arguments
# after pattern) whose #include lines name a header matching pattern.
function(kb_find_includes out pattern)
  set(found "")
  foreach(f IN LISTS ARGN)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${pattern}")
    if(lines)
      list(APPEND found "${f}: ${lines}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Ends the check with verdict and the entries, when there are any.
function(kb_fail_on_includes verdict)
  if(ARGN)
    string(REPLACE ";" "\n" listed "${ARGN}")
    message(FATAL_ERROR "${verdict}:\n${listed}")
  endif()
endfunction()
