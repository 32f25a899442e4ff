#!/usr/bin/env bash
# Writes cli/startup_order.ld, the list of code that `quox` places first in its program
# file: every function that a few everyday runs execute, in the order of the runs below,
# so that starting the program maps a few dense pages of code instead of a page here and
# there across all of it (each first touch of a page is a page fault, which costs more
# than the code run in most of them).
#
#   bench/startup_order.sh [BUILD_DIR]   (default: build/release; a Release build of quox)
#
# Each run goes under callgrind, which lists every function executed; the program's link
# map (quox.map beside it) tells which input section holds each one: a section of its own
# for our code and the C++ library (built with -ffunction-sections), the whole code of
# the object file for the static libraries (cairo, FreeType, pixman and the rest, whose
# code is not split by function). A function that has since been renamed or removed
# simply matches nothing when linking, so a stale list costs speed, never a wrong link;
# run this again after large changes to what start-up runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)  # absolute: callgrind names the program by its full path
quox="${QUOX_BIN:-$build/cli/quox}"
map="$build/cli/quox.map"
for f in "$quox" "$map"; do
  [ -e "$f" ] || { echo "startup_order: $f is missing (build quox first)" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "startup_order: valgrind is missing (./setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

# The runs, most common first: every command's start, the barcode command to SVG and to
# PNG for a few kinds, and the kind list.
runs=(
  "--version"
  "barcode jan13 490123456789 -o $work/a.svg"
  "barcode jan13 490123456789 -o $work/a.png --dpi 300"
  "barcode code128 QUOX-6 -o $work/b.svg"
  "barcode qr HELLO -o $work/c.svg"
  "barcode qr HELLO -o $work/c.png"
  "kinds"
)
i=0
for r in "${runs[@]}"; do
  # shellcheck disable=SC2086
  "$quox" $r >/dev/null 2>&1 || true  # the first run makes the settings folder
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run$i.out" "$quox" $r \
    >/dev/null 2>"$work/run$i.err" || { echo "startup_order: quox $r failed:" >&2; cat "$work/run$i.err" >&2; exit 1; }
  i=$((i + 1))
done

python3 - "$quox" "$map" "$root/cli/startup_order.ld" "$work"/run*.out <<'PY'
import re, sys
quox, mapfile, out, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
runs.sort(key=lambda p: int(re.search(r'run(\d+)\.out$', p).group(1)))

# Functions executed inside the program, each with the first run that reaches it.
hot = []
seen = set()
for run, path in enumerate(runs):
    names, objects, current = {}, {}, None
    for line in open(path, errors='replace'):
        m = re.match(r'(c?ob)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
        if m:
            if m.group(3): objects[m.group(2)] = m.group(3)
            if m.group(1) == 'ob': current = objects[m.group(2)]
            continue
        m = re.match(r'(c?fn)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
        if m:
            if m.group(3): names[m.group(2)] = m.group(3)
            if m.group(1) == 'fn' and current == quox:
                name = re.sub(r"'\d+$", '', names[m.group(2)])
                if name not in seen:
                    seen.add(name); hot.append((run, name))

# Where each function is: its addresses in the program (local functions of different
# files may share a name, and a constructor or destructor has several names at one
# address), and the link map's input sections, each with its address, size and file.
import bisect, subprocess
addresses = {}
for line in subprocess.run(['nm', '--defined-only', quox], capture_output=True, text=True).stdout.splitlines():
    fields = line.split()
    if len(fields) == 3 and fields[1] in 'tTwWiI':
        addresses.setdefault(fields[2], []).append(int(fields[0], 16))
inputs = []
lines = open(mapfile, errors='replace').read().splitlines()
for n, line in enumerate(lines):
    m = re.match(r' (\.text\S*)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.*))?$', line)
    if not m:
        continue
    if m.group(4) is None:  # a long name: the address, size and file follow on the next line
        m = re.match(r'\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.*)$', lines[n + 1]) if n + 1 < len(lines) else None
        if not m:
            continue
        start, size, source = m.group(1), m.group(2), m.group(3)
    else:
        start, size, source = m.group(2), m.group(3), m.group(4)
    if int(size, 16):
        inputs.append((int(start, 16), int(size, 16), line.split()[0], source))
inputs.sort()
starts = [i[0] for i in inputs]

rules, done = [], set()
for run, name in hot:
    for address in addresses.get(name, []):
        k = bisect.bisect_right(starts, address) - 1
        if k < 0 or address >= inputs[k][0] + inputs[k][1]:
            continue
        _, _, section, source = inputs[k]
        if section != '.text':
            rule = '*(%s)' % section
        else:
            m = re.match(r'(.*/)?([^/()]+\.a)\(([^()]+)\)$', source)
            if not m:
                continue  # our own objects are split by function; anything else stays put
            rule = '*%s:%s(.text)' % (m.group(2), m.group(3))
        if rule not in done:
            done.add(rule); rules.append((run, rule))

# The list goes first into the program's code section; the rest of the section is the
# linker's usual .text, whose patterns follow (one section, so that tools reading the
# program's symbols, valgrind among them, see every function in it).
with open(out, 'w') as f:
    f.write('/* Code that `quox` runs at start, placed first and together (bench/startup_order.sh\n'
            '   writes this file; see there). */\n')
    f.write('SECTIONS\n{\n  .text :\n  {\n')
    # By run, so that what the first runs need comes first; by name within a run, so that
    # the list changes with the code rather than with the order callgrind lists it in.
    for _, rule in sorted(rules):
        f.write('    %s\n' % rule)
    f.write('    PROVIDE_HIDDEN(quox_start_code_end = .);\n'
            '    *(.text.unlikely .text.*_unlikely .text.unlikely.*)\n'
            '    *(.text.exit .text.exit.*)\n'
            '    *(.text.startup .text.startup.*)\n'
            '    *(.text.hot .text.hot.*)\n'
            '    *(SORT(.text.sorted.*))\n'
            '    *(.text .stub .text.* .gnu.linkonce.t.*)\n'
            '    *(.gnu.warning)\n'
            '  }\n}\nINSERT AFTER .plt.sec;\n')
print('startup_order: %d functions executed, %d rules written' % (len(hot), len(rules)))
PY
