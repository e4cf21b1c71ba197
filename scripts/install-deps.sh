#!/usr/bin/env bash
# Installs, when missing, every Debian package the build, the tests and the app need.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  juce-modules-source juce-tools
  libasound2-dev libjack-jackd2-dev libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libgl-dev
  libgtest-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev llvm-14
  xvfb xauth jackd2 imagemagick xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # jackd2 asks about realtime priority through debconf; keep the default (no).
  echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
