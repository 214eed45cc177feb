# The Debian package of the Linux program, built with CPack:
#
#   cmake --build BUILD --target kurvenblick
#   cpack --config BUILD/CPackConfig.cmake -G DEB
#
# (scripts/package.sh does both from a build directory of its own.) The
# package holds only the install component "kurvenblick" (the binary, the
# .desktop entry and the hicolor icons, see qt/CMakeLists.txt, and the
# AppStream metadata below) and the component "kurvenblick_deb" below (the
# Debian documents and the manual page); no test, benchmark or header is part
# of either. The version is the one of project(), as for the Windows
# installer and the exe's version information. Only the Linux program is
# packaged here (a Windows build has a program of the same name).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT TARGET kurvenblick)
  return()
endif()

include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME kurvenblick)
set(CPACK_PACKAGE_VENDOR "Kurvenblick")
set(CPACK_PACKAGE_CONTACT
    "Seed 920caf39 maintainers <maintainers@users.noreply.c-seed-920caf39.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "value table and slope of a quadratic function")
set(CPACK_PACKAGE_DESCRIPTION
    "Kurvenblick is a small, exact desktop tool for studying a quadratic
y = a*x^2 + b*x + c. For an interval x1..x2 and a step width it appends a
value table (x, y and the slope m at x) to a list, every
number read and written in the regional number format of the numeric locale.

The table is drawn as two curves, f(x) and m, with the vertex and the roots
named beside the list; a selected row is marked on both curves with its
secant, and the plot can be read out, zoomed and panned with the mouse. The
list can be copied tab-separated or saved as CSV for a spreadsheet of the
region, the plot saved as PNG or SVG.")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the program's own components, never a whole "cmake --install".
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};kurvenblick;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};kurvenblick_deb;/")

set(CPACK_DEBIAN_PACKAGE_NAME kurvenblick)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the file dialog, the replace question, the menus' keys) in
# the user's language; the libraries' dependencies are added to it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The Debian documents: the copyright file, the changelog of this native
# package and a manual page (lintian asks for all three). They are excluded
# from a plain "cmake --install"; only the package asks for their component.
set(KB_DEB_VERSION ${PROJECT_VERSION})
# One time stamp (SOURCE_DATE_EPOCH where set) for the changelog's entry and
# the AppStream release of the same version.
string(TIMESTAMP KB_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000|%Y-%m-%d" UTC)
string(REPLACE "|" ";" KB_DEB_DATE "${KB_DEB_DATE}")
list(GET KB_DEB_DATE 1 KB_RELEASE_DATE)
list(GET KB_DEB_DATE 0 KB_DEB_DATE)
set(KB_DEB_DIR ${CMAKE_BINARY_DIR}/packaging)
find_program(KB_GZIP gzip REQUIRED)
# Fills in the @-variables of packaging/NAME.in (or NAME) and writes it
# gzip-compressed, without name and time stamp, as KB_DEB_DIR/NAME.gz.
function(kb_deb_gzipped name)
  set(source ${PROJECT_SOURCE_DIR}/packaging/${name}.in)
  if(NOT EXISTS ${source})
    set(source ${PROJECT_SOURCE_DIR}/packaging/${name})
  endif()
  configure_file(${source} ${KB_DEB_DIR}/${name} @ONLY)
  execute_process(COMMAND ${KB_GZIP} -9nf ${KB_DEB_DIR}/${name} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
kb_deb_gzipped(changelog)
kb_deb_gzipped(kurvenblick.1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KB_DEB_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kurvenblick
        COMPONENT kurvenblick_deb EXCLUDE_FROM_ALL)
install(FILES ${KB_DEB_DIR}/kurvenblick.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT kurvenblick_deb EXCLUDE_FROM_ALL)

# The AppStream metadata that software centres read: the program's id, its
# texts, its desktop entry and its release. Part of the program's own
# component, so a plain "cmake --install" places it too.
set(KB_APPSTREAM_ID example.c_seed_920caf39.kurvenblick)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kurvenblick.metainfo.xml.in
               ${KB_DEB_DIR}/${KB_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${KB_DEB_DIR}/${KB_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT kurvenblick)

include(CPack)
