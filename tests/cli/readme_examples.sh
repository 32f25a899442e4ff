#!/bin/sh
# Runs every command of the README's "Using `quox`" block as a user would, one by one,
# from a folder laid out like the repository's root (its examples/ and an empty build/),
# with the built quox first on PATH and a home of its own. A failing command is named.
# Usage: readme_examples.sh REPOSITORY QUOX
set -eu
root=$1
quox=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$root/examples" "$work/examples"
mkdir "$work/build" "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" PATH="$(dirname "$quox"):$PATH"
# The block's commands, a line each (lines ending in a backslash joined to the next).
awk '/^## Using `quox`/ { inside = 1; next }
     inside && /^```sh/ { block = 1; next }
     block && /^```/ { exit }
     block { if (sub(/\\$/, "")) { held = held $0; next } print held $0; held = "" }' \
  "$root/README.md" > "$work/commands"
count=$(grep -c . "$work/commands" || true)
[ "$count" -gt 0 ] || { echo "no commands found in the README's Using quox block" >&2; exit 1; }
cd "$work"
failed=0
while IFS= read -r command; do
  [ -n "$command" ] || continue
  if ! sh -c "$command" >"$work/out" 2>&1 </dev/null; then
    echo "README example failed: $command" >&2
    cat "$work/out" >&2
    failed=1
  fi
done < "$work/commands"
[ "$failed" -eq 0 ] && echo "$count README examples ran"
exit "$failed"
