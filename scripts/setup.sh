#!/usr/bin/env bash
# Installs the Debian packages Vorda needs to build, test and benchmark.
# Runs apt-get update once, and only when something is missing, so a second
# run on a prepared machine does nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3 ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcre2-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-ipafont-gothic
  libimgui-dev libgl-dev
  libfluidsynth-dev timgm6mb-soundfont
  xvfb xauth  # a real window without a display: xvfb-run vorda play ... --window-shot
)
# Extra packages for a caller that needs more (for example the fuzzers or the
# peer interpreters of the script benchmarks).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
