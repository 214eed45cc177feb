#!/usr/bin/env bash
# Builds the Windows installer and the portable zip of kurvenblick.exe from
# the cross build (scripts/build-windows.sh, into build-win or $KB_WIN_BUILD):
#
#   BUILD/out/kurvenblick-VERSION-x64.msi   wixl, from win32/installer/kurvenblick.wxs:
#                                           Program Files\Kurvenblick, a Start menu
#                                           shortcut, an entry in Apps & Features
#   BUILD/out/kurvenblick-VERSION-x64.zip   kurvenblick.exe, LICENSE.txt, README.txt (English),
#                                           LIESMICH.txt (German)
#
# The version is the one of project() in CMakeLists.txt, as the build's
# cache holds it. The last two lines printed are the paths of the MSI and
# the zip.
#
#   KB_PACKAGE_VERSION=1.0.1 KB_PACKAGE_OUT=DIR bash scripts/package-windows.sh
#
# builds them under another version into DIR instead (the upgrade test does,
# for an MSI newer than the build's; the exe keeps its own version info).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KB_WIN_BUILD:-build-win}

# KB_PACKAGE_BUILT=1: the build is up to date already (the upgrade test's second MSI).
[[ ${KB_PACKAGE_BUILT:-0} == 1 ]] || bash scripts/build-windows.sh >&2

for tool in wixl msibuild msiinfo zip x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null || { echo "package-windows: $tool is missing (bash scripts/setup.sh test)" >&2; exit 1; }
done
version=${KB_PACKAGE_VERSION:-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")}
[[ $version =~ ^[0-9]+(\.[0-9]+){1,3}$ ]] || { echo "package-windows: no version of the form 1.2.3 (got '$version')" >&2; exit 1; }
out=${KB_PACKAGE_OUT:-$BUILD/out}
mkdir -p "$out"
out=$(cd "$out" && pwd)
name=kurvenblick-$version-x64

# The installer's and the zip's files, with Windows line ends for the texts.
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/kurvenblick.exe" "$BUILD/win32/kurvenblick.exe"
cp packaging/pictures/mainicon.ico "$stage/"
sed 's/\r*$/\r/' LICENSE >"$stage/LICENSE.txt"
for readme in README.txt LIESMICH.txt; do
  sed "s/@VERSION@/$version/g; s/\r*\$/\r/" "win32/installer/$readme" >"$stage/$readme"
done
cp win32/installer/kurvenblick.wxs "$stage/"

echo "== package-windows: $name.msi (wixl)" >&2
rm -f "$out/$name.msi" "$out/$name.zip"
# wixl finds the files named in the source relative to the working directory.
# What it installs, in KiB rounded up, for Apps & Features.
size=$(cd "$stage" && du -c --apparent-size --block-size=1024 kurvenblick.exe LICENSE.txt README.txt LIESMICH.txt | tail -n 1 | cut -f1)
(cd "$stage" && wixl -a x64 -D Version="$version" -D Size="$size" -o "$out/$name.msi" kurvenblick.wxs) >&2
# wixl writes English into the summary's language; the package is German.
uuid=$(msiinfo suminfo "$out/$name.msi" | sed -n 's/^Revision number (UUID): //p')
msibuild "$out/$name.msi" -s "Kurvenblick $version" Kurvenblick "x64;1031" "$uuid"
echo "== package-windows: $name.zip" >&2
(cd "$stage" && zip -q -X "$out/$name.zip" kurvenblick.exe LICENSE.txt README.txt LIESMICH.txt)
rm -rf "$stage"
echo "$out/$name.msi"
echo "$out/$name.zip"
