#!/usr/bin/env bash
# The encoding rows of compare_zint.sh counted in instructions instead of time: each stage
# of bench/zint_compare_bench runs under callgrind, and the instructions of one run of each
# side are compared. Counts do not depend on how busy the machine is, so the ratios hold
# where the wall-clock medians of compare_zint.sh are pulled together by other work.
#
#   bench/compare_zint_callgrind.sh [BUILD_DIR]      (default: build/release, else build)
#
# One run of our side is the benchmark function's instructions divided by the calls of a
# function it makes once per run; zint's is ZBarcode_Encode's instructions per call. The
# first runs' one-time work (tables made on first use) is shared out over all runs.
# Note: callgrind counts each step of a `rep stos`/`rep movs` string instruction, so large
# clears and copies weigh more here than they take on the processor.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  build="$root/build/release"
  [ -x "$build/bench/zint_compare_bench" ] || build="$root/build"
fi
bench="$build/bench/zint_compare_bench"
[ -x "$bench" ] || { echo "compare_zint_callgrind: $bench is missing (build the project first)" >&2; exit 2; }
for p in valgrind callgrind_annotate; do
  command -v "$p" >/dev/null || { echo "compare_zint_callgrind: $p is missing (./setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
trap '[ -n "${CG_KEEP:-}" ] || rm -rf "$work"' EXIT

# Instructions of a function, inclusive, and how often it was called (over all callers).
count() {  # file, function name (as callgrind_annotate prints it, up to the parenthesis)
  awk -v f="$2" '
    /^$/ { calls = 0; next }
    index($0, " < ") && match($0, /\(([0-9,]+)x\)/) {
      c = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", c); calls += c; next
    }
    index($0, " *  ") && (index($0, ":" f "(") || index($0, ":" f " [")) {
      ir = $1; gsub(",", "", ir); print ir, calls; exit
    }' "$1"
}

# stage, benchmark filter, our benchmark function, the function called once per run of ours
stage() {
  local out="$work/$1.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" --benchmark_min_time=${CG_MIN_TIME:-0.1} \
    --benchmark_filter="$2" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$out" 2>/dev/null >"$out.txt"
  read -r qIr _ < <(count "$out.txt" "$3")
  read -r _ qRuns < <(count "$out.txt" "$4")
  if [ "$1" = "EAN13_layout" ]; then
    awk -v q="$((qIr / qRuns))" -v e="$ean13" \
      'BEGIN { printf "%-14s %12.0f %12s  layout/encode %.2fx (want <= 3)\n", "EAN13 layout", q, "-", q / e }'
    return
  fi
  [ "$1" = "EAN13" ] && ean13=$((qIr / qRuns))
  read -r zIr zRuns < <(count "$out.txt" "ZBarcode_Encode")
  awk -v s="$1" -v q="$((qIr / qRuns))" -v z="$((zIr / zRuns))" \
    'BEGIN { printf "%-14s %12.0f %12.0f  %.2fx\n", s, q, z, z / q }'
}

ean13=1
echo "## Encoding, instructions per run under callgrind"
printf "%-14s %12s %12s  %s\n" "stage" "quox Ir" "zint Ir" "zint/quox"
stage EAN13 '^EAN13_(quox|zint)' EAN13_quox makeupEanUpcCode
stage EAN13_layout '^EAN13_layout' EAN13_layout formEanUpc
stage Code128 '^Code128_' Code128_quox makeupCode128Data
stage QRVersion6 '^QRVersion6_' QRVersion6_quox formQR
stage QRVersion40 '^QRVersion40_' QRVersion40_quox formQR
stage DataMatrix100 '^DataMatrix100_' DataMatrix100_quox makeSymbol_DataMatrix
stage PDF417_100 '^PDF417_100_' PDF417_100_quox makeRows_PDF417
