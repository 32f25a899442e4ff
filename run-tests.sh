#!/usr/bin/env bash
# Builds and tests QUOX6: an optimised build, tested once with the fonts setup.sh
# installs and once more with more fonts, then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets built with clang and run over their
# kept inputs. Any failing test or sanitizer report fails the run.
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

# No test may expect what depends on the fonts a machine has (a font's position in the
# list, which font stands in for another). setup.sh unpacks the fonts of one more Debian
# font package into a folder fontconfig does not search by itself: the first run sees
# the machine's usual fonts (on a fresh machine, only those setup.sh installs), and the
# second, through a fontconfig file that reads the system's configuration and adds that
# folder, sees them as well, listed before and among the usual ones. Unpacking them
# outside fontconfig's folders, rather than installing the package and hiding it from
# the first run, keeps every other program on the machine (and every other test run) on
# the usual fonts.
test_with_more_fonts() {
  local dir=$1 extra=/usr/local/share/quox-test-fonts
  if [ ! -f "$extra/.unpacked" ]; then
    echo "run-tests: $extra is missing: run ./setup.sh" >&2
    return 1
  fi
  local conf="$PWD/$dir/more-fonts.conf"
  printf '%s\n' '<?xml version="1.0"?>' \
    '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">' \
    '<fontconfig>' \
    '  <include ignore_missing="no">/etc/fonts/fonts.conf</include>' \
    "  <dir>$extra</dir>" \
    '</fontconfig>' >"$conf"
  local usual more
  usual=$(fc-list : file | wc -l)
  more=$(FONTCONFIG_FILE="$conf" fc-list : file | wc -l)
  if [ "$more" -le "$usual" ]; then
    echo "run-tests: $conf shows no more fonts ($more) than the usual list ($usual)" >&2
    return 1
  fi
  echo "run-tests: the tests again, with $more fonts instead of $usual"
  (cd "$dir" && FONTCONFIG_FILE="$conf" ctest --output-on-failure -j "$jobs")
}

build_and_test build/release
test_with_more_fonts build/release
# fontconfig's own once-per-process loss of its parsed configuration is not ours to report
# (fuzz/lsan.supp says more); every other leak fails the run.
LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/sanitize -DQUOX_SANITIZE=ON -DQUOX_BENCH=OFF
# The fuzz targets as libFuzzer programs (clang, the whole project instrumented), each
# run once over its kept inputs: the clang build is checked on every run, and clang's
# sanitizers see the inputs the fuzzers once reached.
fuzz/replay_all.sh build/fuzz
