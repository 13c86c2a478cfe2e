#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: asks dpkg
# what is missing and installs only that, so a machine that has everything is left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libpugixml-dev
  libgsf-1-dev python3-olefile
  libxlsxwriter-dev python3-openpyxl
  qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev libgl-dev
  xvfb xauth gettext libgl1-mesa-dri
  qt6-translations-l10n
  clang libclang-rt-14-dev
  hershey-fonts-data
  libpolyclipping-dev libassimp-dev libcgal-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libembree-dev
  libocct-modeling-algorithms-dev libocct-modeling-data-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
