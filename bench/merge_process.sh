#!/bin/sh
# Whole-process measure of `quox merge`: N records (default 10,000) of three texts and a
# JAN-13 on added artboards, written as one SVG (or PDF); prints the wall time and peak memory.
# Usage: bench/merge_process.sh path/to/quox [records] [svg|pdf]
set -eu
quox=${1:?path to quox}
records=${2:-10000}
format=${3:-svg}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$records" 'BEGIN {
  for (r = 1; r <= n; ++r) {
    d = sprintf("49123%07d", r); s = 0
    for (i = 1; i <= 12; ++i) s += substr(d, i, 1) * (i % 2 ? 1 : 3)
    printf "Name %d\tCompany %d\t%s%d\tG\t%s", r, r, d, (10 - s % 10) % 10, (r < n ? "\n" : "")
  }
}' > "$work/data.tsv"
HOME=$work XDG_CONFIG_HOME=$work/config /usr/bin/time -f "%e s wall, %U s user, %S s system, %M KB peak" \
  "$quox" merge "$here/tests/data/merge/label_template.svg" --data "$work/data.tsv" --artboards \
  --columns 4 --rows 5 --cell-width 40 --cell-height 28 --quiet --skip-bad -o "$work/out.$format"
