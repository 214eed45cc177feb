#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest (the cross build's emulator):
#   wine-emulator.sh WINE PROGRAM [ARGUMENTS...]
# Wine has been seen to end a process before the program's main ran, with a
# failure status and no output at all. Such a start, and only such a one, is
# tried once more, saying so; a program that wrote anything and failed fails
# at once, and one that Wine fails to start twice fails too.
set -uo pipefail
wine=$1
shift
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

run() {
  # stdout streams on (a test that hangs shows how far it came); stderr is
  # kept apart, for a test listing reads stdout alone.
  "$wine" "$@" 2>"$err" | tee "$out"
  return "${PIPESTATUS[0]}"
}

run "$@"
status=$?
if ((status != 0)) && [[ ! -s $out && ! -s $err ]]; then
  echo "wine-emulator.sh: Wine ended ${1##*/} ${*:2} with status $status before it wrote anything (it never reached main); starting it once more" >&2
  run "$@"
  status=$?
fi
cat "$err" >&2
exit "$status"
