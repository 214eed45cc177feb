#!/usr/bin/env bash
# ReadNumber against std::from_chars, set by set, as ratios of the fastest
# of many short repetitions from one run of read_bench, in which the
# repetitions of all readers and sets are interleaved in a random order. On a
# shared or virtual machine the other tenants only ever add time, and for
# seconds at once, so the fastest of interleaved repetitions is the steadiest
# figure; a median, or repetitions run back to back, move with them by 20 %
# and more.
#
#   bench/read_ratios.sh [BUILD_DIR] [REPETITIONS]     (defaults: build, 25)
#
# Columns: ns per text of ReadNumber and of std::from_chars and their ratio;
# the same for the reader without its exception (what it costs to decide);
# and, for the sets it turns down, ReadNumber against std::from_chars behind
# the same interface, raising the same ConversionError.
set -euo pipefail
build=${1:-build}
reps=${2:-25}
bench=$build/bench/read_bench
[[ -x $bench ]] || { echo "missing $bench: build the target read_bench" >&2; exit 1; }

"$bench" --benchmark_filter='BM_(ReadNumber|FromChars|ReadNumberNoThrow|FromCharsThrowing)/' \
  --benchmark_repetitions="$reps" --benchmark_min_time=0.05 --benchmark_enable_random_interleaving=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '
    NR > 1 && $1 !~ /_(mean|median|stddev|cv)"?$/ {
      name = $1; gsub(/"/, "", name)
      split(name, part, "/")
      reader = part[1]; set = part[2]
      label = $8; gsub(/"/, "", label)
      if (ns[reader, set] == "" || $4 + 0 < ns[reader, set] + 0) ns[reader, set] = $4
      names[set] = label
      if (!(set in seen)) { seen[set] = 1; ++count; if (set + 0 > last) last = set + 0 }
    }
    function ratio(a, b) { return (a == "" || b == "") ? "-" : sprintf("%.2f", a / b) }
    function shown(v) { return v == "" ? "-" : sprintf("%.1f", v) }
    END {
      if (count == 0) { print "read_bench printed no timings" > "/dev/stderr"; exit 1 }
      printf "%-22s %10s %10s %6s %10s %6s %12s %12s %6s\n", "set", "ReadNumber", "from_chars", "ratio",
             "no throw", "ratio", "RN throwing", "fc throwing", "ratio"
      for (s = 0; s <= last; ++s) {
        if (!(s in seen)) continue
        rn = ns["BM_ReadNumber", s]; fc = ns["BM_FromChars", s]
        nt = ns["BM_ReadNumberNoThrow", s]; ft = ns["BM_FromCharsThrowing", s]
        printf "%-22s %10s %10s %6s %10s %6s %12s %12s %6s\n", names[s], shown(rn), shown(fc), ratio(rn, fc),
               shown(nt), ratio(nt, fc), ft == "" ? "-" : shown(rn), shown(ft), ratio(ft == "" ? "" : rn, ft)
      }
    }'
