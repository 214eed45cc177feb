#!/usr/bin/env bash
# Builds the Debian package of the Linux program from the source tree in a
# build directory of its own (build-pkg; Release, no benchmarks, only the
# program itself), with CPack (cmake/packaging.cmake). The last line printed
# is the path of the package.
#
#   bash scripts/package.sh          # JOBS=N sets the build's parallelism
#   KB_PKG_FRESH=0 bash scripts/package.sh   # reuse build-pkg instead of starting afresh
#   KB_PKG_BUILD=DIR bash scripts/package.sh # build in DIR instead of build-pkg
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}
BUILD=$(realpath -m "${KB_PKG_BUILD:-$ROOT/build-pkg}")
OUT=$BUILD/out

# Files and directories in the package get their modes from this.
umask 022

for tool in cmake cpack ninja dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (bash scripts/setup.sh test)" >&2; exit 1; }
done

if [[ ${KB_PKG_FRESH:-1} == 1 ]]; then
  rm -rf "$BUILD"
fi
echo "== package: configure ($BUILD)" >&2
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_BENCH=OFF >/dev/null
echo "== package: build kurvenblick" >&2
cmake --build "$BUILD" -j"$JOBS" --target kurvenblick >&2
echo "== package: cpack" >&2
rm -rf "$OUT"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" >&2

shopt -s nullglob
debs=("$OUT"/*.deb)
if ((${#debs[@]} != 1)); then
  echo "package: expected one .deb in $OUT, found ${#debs[@]}" >&2
  exit 1
fi
echo "${debs[0]}"
