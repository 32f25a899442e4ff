#!/usr/bin/env bash
# The record-layout page beside the engine alone (bench/merge_panel_bench), each case in a
# process of its own, so that neither inherits the heap the other left behind.
#
#   bench/merge_panel_compare.sh [--instructions] [BUILD_DIR] [ROUNDS] [RECORDS]
#   (defaults: build/release, 7 rounds, 10000 records; CORE=5 pins every process to core 5)
#
# A round runs both cases, one process each, the page first in odd rounds and the engine
# first in even ones, so that a change in the machine's load falls on both alike. Every
# process makes one untimed run and then three timed ones; the figure of a process is the
# mean of its three. Printed: each round, then the medians of wall and CPU time per run,
# the page over the engine from those medians and the median of the rounds' own ratios.
#
# --instructions counts the three timed runs of one process per case under callgrind
# instead (the bench switches counting on around them only): counts do not move with
# the machine's load, but leave out what memory costs in time.
set -euo pipefail

instructions=
case "${1:-}" in --instructions) instructions=1 && shift ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
rounds=${2:-7}
records=${3:-10000}
bench="$build/bench/merge_panel_bench"
[ -x "$bench" ] || { echo "merge_panel_compare: $bench is missing (build merge_panel_bench first)" >&2; exit 2; }
pin=()
[ -n "${CORE:-}" ] && pin=(taskset -c "$CORE")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One process of one case; prints "WALL_MS CPU_MS" (the mean of its timed runs).
run_case() {
  local tmp="$work/$1"
  mkdir -p "$tmp"
  TMPDIR=$tmp "${pin[@]}" "$bench" --benchmark_filter="^BM_$1AddedArtboards/$records/" --benchmark_format=csv \
    2>/dev/null | awk -F, '/^"BM_/ { print $3, $4 }'
}

# One process of one case under callgrind; prints the instructions of its timed runs.
count_case() {
  local tmp="$work/$1"
  mkdir -p "$tmp"
  TMPDIR=$tmp "${pin[@]}" valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/$1.cg" \
    "$bench" --benchmark_filter="^BM_$1AddedArtboards/$records/" >/dev/null 2>"$work/$1.log"
  awk '/Collected :/ { print $NF }' "$work/$1.log"
}

if [ -n "$instructions" ]; then
  page=$(count_case Page)
  engine=$(count_case Engine)
  awk -v p="$page" -v e="$engine" -v n="$records" 'BEGIN {
    printf "%d records, three timed runs: page %d, engine %d instructions, page over engine %+.2f %%\n",
      n, p, e, (p / e - 1) * 100 }'
  exit 0
fi

: > "$work/times"
for ((r = 1; r <= rounds; ++r)); do
  order=(Page Engine)
  ((r % 2 == 0)) && order=(Engine Page)
  for c in "${order[@]}"; do
    read -r wall cpu < <(run_case "$c")
    echo "$r $c $wall $cpu" >> "$work/times"
    printf 'round %d  %-6s wall %8.1f ms  cpu %8.1f ms\n' "$r" "$c" "$wall" "$cpu"
  done
done

# Medians of each case's times, and the median of the rounds' own ratios: a round's two
# processes run seconds apart, nearer in the machine's load than the whole session is.
# On a loaded machine both still scatter by several per cent: compare instructions there.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$1" -v f="$2" '$2 == c { print $f }' "$work/times" | median; }
ratios() { awk -v f="$1" '{ t[$1 " " $2] = $f } END { for (k in t) if (k ~ / Page$/) { sub(/ Page$/, "", k); print t[k " Page"] / t[k " Engine"] } }' "$work/times" | median; }
awk -v pw="$(column Page 3)" -v pc="$(column Page 4)" -v ew="$(column Engine 3)" -v ec="$(column Engine 4)" \
    -v rw="$(ratios 3)" -v rc="$(ratios 4)" -v n="$records" -v r="$rounds" 'BEGIN {
  printf "%d records, medians of %d processes a case: page %.1f ms wall, %.1f ms CPU; engine %.1f ms wall, %.1f ms CPU\n",
    n, r, pw, pc, ew, ec
  printf "page over engine: %+.2f %% wall, %+.2f %% CPU (medians); %+.2f %% wall, %+.2f %% CPU (median of the rounds)\n",
    (pw / ew - 1) * 100, (pc / ec - 1) * 100, (rw - 1) * 100, (rc - 1) * 100 }'
