#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# from the seed corpus in fuzz/corpus. New inputs go to a scratch folder, so
# the repository's corpus only changes by hand (a crash found is added there
# as a regression case). FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${FUZZ_SECONDS:-60}
BUILD=build-fuzz

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKB_FUZZ=ON -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"${JOBS:-2}" --target fuzz_read_number fuzz_write_number fuzz_window fuzz_list_link

status=0
for target in read_number write_number window list_link; do
  scratch="$BUILD/corpus-$target"
  mkdir -p "$scratch" "$BUILD/artifacts"
  echo "-- fuzz_$target for ${SECONDS_PER_TARGET}s"
  if ! "$BUILD/fuzz/fuzz_$target" "$scratch" "fuzz/corpus/$target" \
      -max_total_time="$SECONDS_PER_TARGET" -timeout=20 -rss_limit_mb=4096 -max_len=4096 \
      -artifact_prefix="$BUILD/artifacts/$target-" -print_final_stats=1 2>"$BUILD/fuzz_$target.log"; then
    status=1
    tail -40 "$BUILD/fuzz_$target.log"
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|^Done|^#[0-9]+ *DONE" "$BUILD/fuzz_$target.log" | tail -3 || true
done
exit $status
