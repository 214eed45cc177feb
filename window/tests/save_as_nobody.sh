#!/usr/bin/env bash
# A real save over a file that its owner made read-only (0444), by a user
# the system holds to the file's permissions: root may write any file, so
# as root the test runs as the user nobody. The save must be refused with
# the system's EACCES, naming the file, and leave the file as it was.
#
#   save_as_nobody.sh <window_tests>
set -euo pipefail
tests=$1
filter=SaveFromTheWindow.AReadOnlyFileIsRefusedAndStays
out=$(mktemp)
trap 'rm -f "$out"' EXIT
run=("$tests" "--gtest_filter=$filter")
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null || { echo "FAIL: setpriv not found (util-linux)"; exit 1; }
  # nobody needs a folder of its own to save into; /tmp lets every user make one.
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups env TMPDIR=/tmp HOME=/tmp "${run[@]}")
fi
status=0
timeout 120 "${run[@]}" >"$out" 2>&1 || status=$?
cat "$out"
if ((status)); then echo "FAIL: the read-only save test failed (exit $status)"; exit 1; fi
grep -q '\[  PASSED  \] 1 test' "$out" || { echo "FAIL: the read-only save test did not run"; exit 1; }
if grep -q 'SKIPPED' "$out"; then echo "FAIL: the read-only save test was skipped"; exit 1; fi
echo "a save over a read-only file as $(if [[ $(id -u) == 0 ]]; then echo nobody; else id -un; fi) was refused with EACCES and left the file"
