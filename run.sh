#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds Vorda in Release and runs it.
set -euo pipefail
cd "$(dirname "$0")"
# Without arguments the game plays in a window: without a display it would
# play unseen, so say so at once (vorda itself says the same for a windowed
# play). SDL_VIDEODRIVER, when set, is a driver the user chose.
if [ $# -eq 0 ] && [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
   [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "vorda: no display is available; play without a window with ./run.sh play --headless --frames 300 --screenshot shot.png" >&2
  exit 1
fi
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORDA_SKIP_LAYERS= >/dev/null
cmake --build build/release --target vorda vorda-midi example_music usr_music
if [ $# -gt 0 ]; then
  exec build/release/src/app/vorda "$@"
fi
# The game of Usr/, "Star Harbour", in a window: the user project that
# vorda play opens when no page is named.
exec build/release/src/app/vorda play
