#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds Vorda in Release and runs it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORDA_SKIP_LAYERS= >/dev/null
cmake --build build/release --target vorda vorda-midi example_music usr_music
if [ $# -gt 0 ]; then
  exec build/release/src/app/vorda "$@"
fi
# The game of Usr/, "Star Harbour", in a window: the user project that
# vorda play opens when no page is named.
exec build/release/src/app/vorda play
