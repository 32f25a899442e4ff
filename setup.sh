#!/usr/bin/env bash
# Installs what QUOX6 needs to build, test and render on Debian. Safe to run again:
# apt-get is only called when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache git
  libcairo2-dev libfontconfig-dev libfreetype-dev libpugixml-dev libcli11-dev
  libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev libzbar-dev librsvg2-dev poppler-utils qpdf
  zint libzint-dev hyperfine valgrind
  fonts-ocr-b fonts-ipafont-gothic fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
