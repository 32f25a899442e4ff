#!/bin/sh
# Runs every fuzz target (or those named) for a given time.
#
#   fuzz/run_all.sh [SECONDS_PER_TARGET] [BUILD_DIR] [WORK_DIR] [TARGET...]
#
# BUILD_DIR (default build/fuzz) is configured and built here with clang and
# -DQUOX_FUZZ=ON when it holds no fuzz targets yet, with QUOX_FUZZ_JOBS compile jobs
# (2 unless set: the machine is shared). QUOX_FUZZ_PARALLEL targets run at once
# (1 unless set). Each target's corpus starts from its kept inputs
# (fuzz/corpus/TARGET) and the fixtures of tests/data and examples; new inputs
# collect in WORK_DIR/TARGET (default /tmp/quox_fuzz), crashes in WORK_DIR/crashes,
# one line per target in WORK_DIR/summary.tsv (target, seconds run, executions, coverage,
# features, corpus files, peak RSS, result).
# Only folders are passed to libFuzzer (a file argument would make it run that file
# and stop). Keep every finding as a file in fuzz/corpus/TARGET: the tests replay those
# folders. Before committing new inputs, shrink the set:
#   TARGET -merge=1 NEW_FOLDER fuzz/corpus/TARGET WORK_DIR/TARGET
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/fuzz}
work=${3:-/tmp/quox_fuzz}
if [ $# -gt 3 ]; then shift 3; else set --; fi
parallel=${QUOX_FUZZ_PARALLEL:-1}
LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

if [ ! -x "$build/fuzz/svg_read_fuzz" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOX_FUZZ=ON \
    -DQUOX_TESTS=OFF -DQUOX_BENCH=OFF >/dev/null
  # shellcheck disable=SC2046
  cmake --build "$build" -j"${QUOX_FUZZ_JOBS:-2}" --target $(cd "$root/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s/\.cpp$//')
fi

. "$root/fuzz/seeds.sh"

# One target for the given time; its line in the summary.
run_one() {
  name=$1
  target="$build/fuzz/$name"
  corpus="$work/$name"
  log="$work/$name.log"
  mkdir -p "$corpus"
  kept="$root/fuzz/corpus/$name"
  [ -d "$kept" ] || kept=""
  result=clean
  started=$(date +%s)
  # shellcheck disable=SC2046,SC2086
  if ! "$target" "$corpus" $kept $(seeds_for "$name") -max_total_time="$seconds" -max_len=8192 -timeout=20 \
      -rss_limit_mb=4096 -artifact_prefix="$work/crashes/$name-" -print_final_stats=1 >"$log" 2>&1; then
    result="FOUND (see $log)"
  fi
  took=$(($(date +%s) - started))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  files=$(find "$corpus" -type f | wc -l)
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$took" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$files" \
    "${rss:-?}" "$result" >>"$work/summary.tsv"
  echo "== $name: $took s, ${execs:-?} runs, cov ${cov:-?}, ft ${ft:-?}: $result"
}

mkdir -p "$work/crashes"
: >"$work/summary.tsv"
if [ $# -eq 0 ]; then
  for target in "$build"/fuzz/*_fuzz; do set -- "$@" "$(basename "$target")"; done
fi
running=0
for name in "$@"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait
    running=0
  fi
done
wait
! grep -q FOUND "$work/summary.tsv"
