#!/usr/bin/env bash
# Sets up everything, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDA_SANITIZE=ON -DVORDA_SKIP_LAYERS= -DVORDA_BENCH=ON >/dev/null
cmake --build build/asan
cd build/asan
ctest --output-on-failure -j "$(nproc)"
