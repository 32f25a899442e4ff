#!/bin/sh
# Every `quox barcode` line of the README's "Using `quox`" block gives the same bytes
# whatever ran before it: each line is run alone in a fresh home, then all lines in one
# home in the README's order and again in the reverse order, and each line's files must
# be byte-identical every time.
# Usage: readme_barcode_bytes.sh REPOSITORY QUOX
set -eu
root=$1
quox=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^## Using `quox`/ { inside = 1; next }
     inside && /^```sh/ { block = 1; next }
     block && /^```/ { exit }
     block && /quox barcode/ && /-o / { print }' "$root/README.md" > "$work/lines"
count=$(grep -c . "$work/lines" || true)
[ "$count" -gt 1 ] || { echo "fewer than two quox barcode lines in the README's Using quox block" >&2; exit 1; }
export PATH="$(cd "$(dirname "$quox")" && pwd):$PATH"

# run HOME LINE_NUMBER KEEP: runs one README line with its own empty build/ and keeps
# what it wrote in KEEP.
run() {
  rm -rf "$work/run" && mkdir -p "$work/run/build" "$2"
  ln -s "$root/examples" "$work/run/examples"
  command=$(sed -n "$1p" "$work/lines")
  if ! (cd "$work/run" && HOME="$3" XDG_CONFIG_HOME="$3/config" sh -c "$command" >"$work/out" 2>&1 </dev/null); then
    echo "README line failed: $command" >&2
    cat "$work/out" >&2
    exit 1
  fi
  cp -R "$work/run/build/." "$2"
}

i=1
while [ "$i" -le "$count" ]; do
  mkdir -p "$work/alone$i"
  run "$i" "$work/ref/$i" "$work/alone$i"
  i=$((i + 1))
done
mkdir -p "$work/forward" "$work/backward"
i=1
while [ "$i" -le "$count" ]; do
  run "$i" "$work/fwd/$i" "$work/forward"
  run $((count + 1 - i)) "$work/bwd/$((count + 1 - i))" "$work/backward"
  i=$((i + 1))
done
failed=0
i=1
while [ "$i" -le "$count" ]; do
  for order in fwd bwd; do
    if ! diff -r "$work/ref/$i" "$work/$order/$i" >/dev/null; then
      echo "different bytes after other README lines ($order): $(sed -n "${i}p" "$work/lines")" >&2
      failed=1
    fi
  done
  i=$((i + 1))
done
[ "$failed" -eq 0 ] && echo "$count README barcode lines gave the same bytes in every order"
exit "$failed"
