#!/usr/bin/env bash
# Our encoders and the `quox barcode` command beside zint (its C API and its command) on
# the same data, in one run: each stage's time and how many times faster we are.
#
#   bench/compare_zint.sh [--instructions] [BUILD_DIR]   (default: build/release, else build)
#
# The encoders come from bench/zint_compare_bench (Google Benchmark; repetitions
# interleaved at random so that a busy machine slows both sides alike; medians). The
# whole processes are timed with hyperfine (medians of wall time). quox runs with a
# temporary home folder, so the user's settings are not touched.
#
# --instructions counts the encoding rows in instructions instead of time: each stage runs
# under callgrind, and one run of each side is compared; the whole processes are counted
# the same way, from the dynamic loader's first instruction to the exit. Counts do not depend on how busy
# the machine is, so the ratios hold where the wall-clock medians are pulled together by
# other work. One run of our side is the benchmark function's instructions divided by the
# calls of a function it makes once per run; zint's is ZBarcode_Encode's instructions per
# call; the first runs' one-time work (tables made on first use) is shared out over all
# runs. Each stage runs for a second of (slowed) time, so that even on a busy machine there
# are hundreds of runs to share it: at a tenth of a second a loaded machine gave Data Matrix
# a single run, and its count then held the tables' making. Callgrind counts each step of a `rep stos`/`rep movs` string instruction, so large
# clears and copies weigh more there than they take on the processor.
set -euo pipefail

instructions=
if [ "${1:-}" = "--instructions" ]; then
  instructions=1
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  build="$root/build/release"
  [ -x "$build/bench/zint_compare_bench" ] || build="$root/build"
fi
bench="$build/bench/zint_compare_bench"
quox="$build/cli/quox"
for f in "$bench" "$quox"; do
  [ -x "$f" ] || { echo "compare_zint: $f is missing (build the project first)" >&2; exit 2; }
done
tools="zint hyperfine"
[ -z "$instructions" ] || tools="valgrind callgrind_annotate"
for p in $tools; do
  command -v "$p" >/dev/null || { echo "compare_zint: $p is missing (./setup.sh installs it)" >&2; exit 2; }
done

# 100 characters with no space (the commands are split at spaces): quox's text under
# the symbol is cut, ending in the "…" that OCR-B lacks and another face draws.
dm100=$(printf 'QUOX6DataMatrix0123456789%.0s' 1 2 3 4)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

if [ -n "$instructions" ]; then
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
    valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" --benchmark_min_time=1 \
      --benchmark_filter="$2" >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$out" 2>/dev/null >"$out.txt"
    read -r qIr _ < <(count "$out.txt" "$3")
    read -r _ qRuns < <(count "$out.txt" "$4")
    case "$1" in
      EAN13_layout | EAN13_makeupLayout)
        awk -v s="$1" -v q="$((qIr / qRuns))" -v e="$ean13" \
          'BEGIN { printf "%-18s %12.0f %12s  over its encode %.2fx (want <= 3)\n", s, q, "-", q / e }'
        return ;;
      Code128_makeup)
        awk -v s="$1" -v q="$((qIr / qRuns))" -v z="$code128zint" \
          'BEGIN { printf "%-18s %12.0f %12.0f  %.2fx\n", s, q, z, z / q }'
        return ;;
    esac
    [ "$1" = "EAN13" ] && ean13=$((qIr / qRuns))
    read -r zIr zRuns < <(count "$out.txt" "ZBarcode_Encode")
    [ "$1" = "Code128" ] && code128zint=$((zIr / zRuns))
    awk -v s="$1" -v q="$((qIr / qRuns))" -v z="$((zIr / zRuns))" \
      'BEGIN { printf "%-18s %12.0f %12.0f  %.2fx\n", s, q, z, z / q }'
  }

  ean13=1
  code128zint=0
  echo "## Encoding, instructions per run under callgrind"
  printf "%-18s %12s %12s  %s\n" "stage" "quox Ir" "zint Ir" "zint/quox"
  stage EAN13 '^EAN13_(quox|zint)' EAN13_quox makeupEanUpcCode
  stage EAN13_layout '^EAN13_layout/' EAN13_layout formEanUpc
  stage EAN13_makeupLayout '^EAN13_makeupLayout' EAN13_makeupLayout formEanUpc
  stage Code128 '^Code128_(quox|zint)' Code128_quox makeupCode128Data
  stage Code128_makeup '^Code128_makeup' Code128_makeup makeupCode_CODE128
  stage MicroQRM4 '^MicroQRM4_' MicroQRM4_quox formMicroQRSymbol
  stage MicroQRAuto '^MicroQRAuto_' MicroQRAuto_quox formMicroQRSymbol
  stage Code39 '^Code39_' Code39_quox makeupCode39Data
  stage DataBarOmni '^DataBarOmni_' DataBarOmni_quox buildRSS14Rows
  stage DataBarExpanded '^DataBarExpanded_' DataBarExpanded_quox buildRSSExpRows
  stage QRVersion6 '^QRVersion6_' QRVersion6_quox formQR
  stage QRVersion40 '^QRVersion40_' QRVersion40_quox formQR
  stage DataMatrix100 '^DataMatrix100_' DataMatrix100_quox makeSymbol_DataMatrix
  stage PDF417_100 '^PDF417_100_' PDF417_100_quox makeRows_PDF417

  # Whole processes from their first instruction (the dynamic loader's) to their exit; one
  # untimed run first, so that quox's first-run work (its font list kept, its settings
  # folder made) is not counted.
  processIr() {
    "$@" >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$work/p.out" "$@" >/dev/null 2>&1
    awk '/^summary:/ { print $2 }' "$work/p.out"
  }
  wholeProcess() {  # label, quox command, zint command
    local q z
    q=$(processIr $2)
    z=$(processIr $3)
    awk -v l="$1" -v q="$q" -v z="$z" 'BEGIN { printf "%-28s %12.0f %12.0f  quox/zint %.2fx\n", l, q, z, q / z }'
  }
  echo
  echo "## Whole processes, instructions under callgrind"
  printf "%-28s %12s %12s\n" "command" "quox Ir" "zint Ir"
  wholeProcess "EAN-13 to SVG" "$quox barcode jan13 490123456789 -o $work/q.svg" \
    "zint -b EANX -d 490123456789 -o $work/z.svg"
  wholeProcess "EAN-13 to PNG, 300 dpi" "$quox barcode jan13 490123456789 -o $work/q.png --dpi 300" \
    "zint -b EANX -d 490123456789 -o $work/z.png"
  wholeProcess "Data Matrix, 100 chars, to SVG" "$quox barcode datamatrix $dm100 -o $work/q.svg" \
    "zint -b DATAMATRIX -d $dm100 -o $work/z.svg"
  exit 0
fi

echo "## Encoding, in process (medians of 9 interleaved repetitions)"
"$bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null |
  awk -F, '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/\/manual_time_median$/, "", name);
      side = name; sub(/^.*_/, "", side); stage = name; sub(/_[^_]*$/, "", stage);
      ns[stage, side] = $3
    }
    END {
      n = split("EAN13 Code128 Code39 QRVersion6 QRVersion40 MicroQRM4 MicroQRAuto DataMatrix100 PDF417_100 DataBarOmni DataBarExpanded", order, " ")
      printf "%-18s %12s %12s  %s\n", "stage", "quox ns", "zint ns", "zint/quox (want >= 1.3 EAN-13, 1.5 Code 128, Code 39, Micro QR, PDF417 and DataBar, 2 QR and Data Matrix)"
      for (i = 1; i <= n; ++i) {
        s = order[i]
        if ((s, "zint") in ns) printf "%-18s %12.0f %12.0f  %.2fx\n", s, ns[s, "quox"], ns[s, "zint"], ns[s, "zint"] / ns[s, "quox"]
      }
      if (("Code128", "makeup") in ns)
        printf "%-18s %12.0f %12.0f  %.2fx (the kind'"'"'s make-up)\n", "Code128 make-up", ns["Code128", "makeup"], ns["Code128", "zint"], ns["Code128", "zint"] / ns["Code128", "makeup"]
      if (("EAN13", "layout") in ns)
        printf "%-18s %12.0f %12s  over its encode %.2fx (want <= 3)\n", "EAN13 layout", ns["EAN13", "layout"], "-", ns["EAN13", "layout"] / ns["EAN13", "quox"]
      if (("EAN13", "makeupLayout") in ns)
        printf "%-18s %12.0f %12s  over its encode %.2fx (want <= 3)\n", "EAN13 make-up+lay", ns["EAN13", "makeupLayout"], "-", ns["EAN13", "makeupLayout"] / ns["EAN13", "quox"]
    }'

echo
echo "## Whole processes (hyperfine, medians of wall time)"
compare() {  # label, quox command, zint command
  hyperfine -N --style none --warmup 3 --runs 20 --export-csv "$work/t.csv" "$2" "$3" >/dev/null
  awk -F, -v label="$1" 'NR == 2 { q = $4 } NR == 3 { z = $4 }
    END { printf "%-28s quox %7.1f ms  zint %7.1f ms  quox/zint %.2fx\n", label, q * 1000, z * 1000, q / z }' "$work/t.csv"
}
compare "EAN-13 to SVG (want <= 3)" "$quox barcode jan13 490123456789 -o $work/q.svg" \
  "zint -b EANX -d 490123456789 -o $work/z.svg"
compare "EAN-13 to PNG (want <= 4)" "$quox barcode jan13 490123456789 -o $work/q.png --dpi 300" \
  "zint -b EANX -d 490123456789 -o $work/z.png"
compare "Data Matrix to SVG (want <= 2)" "$quox barcode datamatrix $dm100 -o $work/q.svg" \
  "zint -b DATAMATRIX -d $dm100 -o $work/z.svg"
