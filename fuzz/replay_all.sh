#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# over the whole project) and runs each once over its kept inputs and seeds, so that the
# fuzz build cannot break unseen and no kept input starts to fail.
#
#   fuzz/replay_all.sh [BUILD_DIR]     (default build/fuzz; QUOX_FUZZ_JOBS compile jobs)
#
# -runs=0 makes libFuzzer execute its corpus folders and stop without fuzzing. Any
# crash, sanitizer report, leak or timeout fails the run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
. "$root/fuzz/seeds.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOX_FUZZ=ON \
  -DQUOX_TESTS=OFF -DQUOX_BENCH=OFF >/dev/null
build=$(cd "$build" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck disable=SC2046
if ! cmake --build "$build" -j"${QUOX_FUZZ_JOBS:-$(nproc)}" \
    --target $(cd "$root/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s/\.cpp$//') >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log" >&2
  echo "fuzz replay: the clang fuzz build failed" >&2
  exit 1
fi

LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
# A sanitizer report of undefined behaviour fails the replay, as a crash does.
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export UBSAN_OPTIONS
failed=0
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  kept="$root/fuzz/corpus/$name"
  [ -d "$kept" ] || kept=""
  # shellcheck disable=SC2046,SC2086
  set -- $kept $(seeds_for "$name")
  if [ $# -eq 0 ]; then
    echo "fuzz replay: $name: built (no kept inputs)"
    continue
  fi
  log="$scratch/$name.log"
  if (cd "$scratch" && TMPDIR="$scratch" "$target" -runs=0 -timeout=20 -rss_limit_mb=4096 -max_len=1048576 \
      -artifact_prefix="$scratch/$name-" "$@" >"$log" 2>&1); then
    echo "fuzz replay: $name: $(grep -o 'INITED.*' "$log" | tail -1)"
  else
    failed=1
    cat "$log" >&2
    echo "fuzz replay: $name FAILED" >&2
  fi
done
exit "$failed"
