#!/bin/sh
# Runs every fuzz target for a given time, one after the other.
#
#   fuzz/run_all.sh [SECONDS_PER_TARGET] [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR (default build/fuzz) is configured and built here with clang and
# -DQUOX_FUZZ=ON when it holds no fuzz targets yet. Each target's corpus starts from
# its kept inputs (fuzz/corpus/TARGET) and the fixtures of tests/data; new inputs
# collect in WORK_DIR/TARGET (default /tmp/quox_fuzz), crashes in WORK_DIR/crashes.
# Only folders are passed to libFuzzer (a file argument would make it run that file
# and stop). Keep every finding as a file in fuzz/corpus/TARGET: the tests replay those folders.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/fuzz}
work=${3:-/tmp/quox_fuzz}

if [ ! -x "$build/fuzz/svg_read_fuzz" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOX_FUZZ=ON \
    -DQUOX_TESTS=OFF -DQUOX_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target $(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//')
fi

# Seeds from the test fixtures, by what each target reads.
seeds_for() {
  case "$1" in
    svg_read_fuzz) echo "$root/tests/data/host" "$root/tests/data/host/fuzz" ;;
    merge_datafile_fuzz | merge_images_fuzz) echo "$root/tests/data/merge" ;;
    preset_file_fuzz | preset_block_fuzz) echo "$root/resources/QUOX6_Default_Settings" ;;
    host_input_fuzz) echo "$root/tests/data/host" ;;
    *) ;;
  esac
}

mkdir -p "$work/crashes"
status=0
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  kept="$root/fuzz/corpus/$name"
  [ -d "$kept" ] || kept=""
  echo "== $name: $seconds s"
  # shellcheck disable=SC2046
  if ! "$target" "$corpus" $kept $(seeds_for "$name") -max_total_time="$seconds" -max_len=8192 -timeout=20 \
      -rss_limit_mb=4096 -artifact_prefix="$work/crashes/$name-" -print_final_stats=1 2>"$work/$name.log"; then
    echo "   FOUND a crash, leak or timeout: see $work/$name.log and $work/crashes/"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb|cov: " "$work/$name.log" | tail -3 | sed 's/^/   /'
done
exit $status
