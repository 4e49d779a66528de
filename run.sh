#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds Vorda in Release and runs it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target vorda
if [ $# -gt 0 ]; then
  exec build/release/vorda "$@"
fi
build/release/vorda --version
exec build/release/vorda --help
