#!/usr/bin/env bash
# Our encoders and the `quox barcode` command beside zint (its C API and its command) on
# the same data, in one run: each stage's time and how many times faster we are.
#
#   bench/compare_zint.sh [BUILD_DIR]      (default: build/release, else build)
#
# The encoders come from bench/zint_compare_bench (Google Benchmark; repetitions
# interleaved at random so that a busy machine slows both sides alike; medians). The
# whole processes are timed with hyperfine (medians of wall time). quox runs with a
# temporary home folder, so the user's settings are not touched.
set -euo pipefail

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
for p in zint hyperfine; do
  command -v "$p" >/dev/null || { echo "compare_zint: $p is missing (./setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
      n = split("EAN13 Code128 QRVersion6 QRVersion40 DataMatrix100 PDF417_100", order, " ")
      printf "%-14s %12s %12s  %s\n", "stage", "quox ns", "zint ns", "zint/quox (want >= 1.3 EAN-13, 1.5 Code 128 and PDF417, 2 QR and Data Matrix)"
      for (i = 1; i <= n; ++i) {
        s = order[i]
        if ((s, "zint") in ns) printf "%-14s %12.0f %12.0f  %.2fx\n", s, ns[s, "quox"], ns[s, "zint"], ns[s, "zint"] / ns[s, "quox"]
      }
      if (("EAN13", "layout") in ns)
        printf "%-14s %12.0f %12s  layout/encode %.2fx (want <= 3)\n", "EAN13 layout", ns["EAN13", "layout"], "-", ns["EAN13", "layout"] / ns["EAN13", "quox"]
    }'

echo
echo "## Whole processes (hyperfine, medians of wall time)"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
compare() {  # label, quox command, zint command
  hyperfine -N --style none --warmup 3 --runs 20 --export-csv "$work/t.csv" "$2" "$3" >/dev/null
  awk -F, -v label="$1" 'NR == 2 { q = $4 } NR == 3 { z = $4 }
    END { printf "%-28s quox %7.1f ms  zint %7.1f ms  quox/zint %.2fx\n", label, q * 1000, z * 1000, q / z }' "$work/t.csv"
}
compare "EAN-13 to SVG (want <= 3)" "$quox barcode jan13 490123456789 -o $work/q.svg" \
  "zint -b EANX -d 490123456789 -o $work/z.svg"
compare "EAN-13 to PNG (want <= 4)" "$quox barcode jan13 490123456789 -o $work/q.png --dpi 300" \
  "zint -b EANX -d 490123456789 -o $work/z.png"
