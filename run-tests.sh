#!/usr/bin/env bash
# Builds and tests QUOX6 twice: an optimised build, then one with AddressSanitizer
# and UndefinedBehaviorSanitizer. Any failing test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
# Clones in other folders share the compiler cache: paths are hashed relative to here.
export CCACHE_BASEDIR="$PWD"
# Test programs use a precompiled header; ccache caches them only with these.
export CCACHE_SLOPPINESS=pch_defines,time_macros

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

build_and_test build/release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/sanitize -DQUOX_SANITIZE=ON -DQUOX_BENCH=OFF
