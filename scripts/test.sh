#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh test), builds everything and
# runs every test: first the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), then the set-up script against
# stand-ins (scripts/tests/setup_test.sh) and the run command as a user made
# for the test (scripts/tests/normal_user_test.sh), the fuzz targets
# (scripts/fuzz.sh), the core's tests as WebAssembly
# under Node (scripts/test-web.sh), the Windows build under Wine
# (scripts/test-windows.sh), the Windows installer and zip under Wine in a
# fresh prefix (scripts/test-package-windows.sh: install, upgrade, uninstall),
# then the Debian package (scripts/test-package.sh: built, installed,
# smoke-tested, metadata validated, lintian, removed), then the regular
# build, whose ctest summary is the last thing printed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}

bash scripts/setup.sh test

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_SANITIZE=ON -DKB_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$JOBS"
# Qt and fontconfig keep caches until exit; leaks there are not ours.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$JOBS"

# Each step is a script of its own; one that is missing or lost its run
# bit fails the whole run instead of being skipped without a word.
step() {
  local title=$1 script=$2
  if [[ ! -f $script ]]; then echo "test.sh: step script $script is missing" >&2; exit 1; fi
  if [[ ! -x $script ]]; then echo "test.sh: step script $script is not executable (chmod +x $script)" >&2; exit 1; fi
  echo "== $title"
  JOBS="$JOBS" bash "$script"
}

step "the set-up script against stand-ins for apt-get, dpkg-query and sudo" scripts/tests/setup_test.sh
step "the run command as a normal user" scripts/tests/normal_user_test.sh
step "fuzz targets" scripts/fuzz.sh
step "the core as WebAssembly under Node" scripts/test-web.sh
step "Windows build under Wine" scripts/test-windows.sh
step "Windows installer and zip under Wine" scripts/test-package-windows.sh
step "package" scripts/test-package.sh

echo "== regular build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS"
