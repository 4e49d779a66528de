#!/bin/sh
# Makes the tutorial's pictures (docs/images/tutorial/) again: each step
# that tests/tutorial/shots.txt names is played headless with its scripted
# input, as its test plays it, and its last frame is copied into the docs.
# Usage: scripts/make_tutorial_images.sh [BUILD_DIR]   (default build/asan)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/asan}
vorda=$build/src/app/vorda
steps=$(grep -v '^#' "$root/tests/tutorial/shots.txt" | awk 'NF == 4 { print $1 }' | sort -u)
for step in $steps; do
  python3 "$root/tests/tutorial/play_step.py" "$vorda" "$root" "$root/docs/tutorial/$step" \
    "$build/tutorial-images/$step" --images "$root/docs/images/tutorial"
done
