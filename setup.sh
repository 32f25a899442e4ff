#!/usr/bin/env bash
# Installs what QUOX6 needs to build, test and render on Debian. Safe to run again:
# apt-get is only called when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache git
  libcairo2-dev libfontconfig-dev libfreetype-dev libpugixml-dev libcli11-dev
  libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev libzbar-dev librsvg2-dev poppler-utils qpdf
  zint libzint-dev hyperfine valgrind
  clang libclang-rt-dev
  fonts-ocr-b fonts-ipafont-gothic fonts-dejavu-core fontconfig
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# More fonts for the tests' second run (run-tests.sh): the fonts of a Debian font package
# unpacked into a folder fontconfig does not search by itself, so that only that run,
# through its own fontconfig file, sees them; the first run and every other program see
# the fonts installed above, as before.
extra_fonts=/usr/local/share/quox-test-fonts
if [ ! -f "$extra_fonts/.unpacked" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  if ! (cd "$work" && apt-get download -qq fonts-urw-base35 2>/dev/null); then
    $SUDO apt-get update -qq
    (cd "$work" && apt-get download -qq fonts-urw-base35)
  fi
  dpkg-deb -x "$work"/fonts-urw-base35_*.deb "$work/root"
  $SUDO rm -rf "$extra_fonts"
  $SUDO mkdir -p "$extra_fonts"
  $SUDO cp -R "$work/root/usr/share/fonts/." "$extra_fonts/"
  $SUDO touch "$extra_fonts/.unpacked"
fi
