#!/usr/bin/env bash
# Makes the golden images of the screen tests again, on purpose, from a
# build's vorda (default: build/asan). Look at every changed image before
# committing it: `git diff --stat tests/screens/golden` lists them.
#   tests/screens/update_goldens.sh [BUILD_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build/asan}
vorda=$(cd "$build" && pwd)/src/app/vorda
# Play options name their files from the repository, as the tests do.
cd "$repo"
grep -v '^#' "$repo/tests/screens/cases.txt" | while read -r name page frames options; do
  [ -n "$name" ] || continue
  # shellcheck disable=SC2086 # the play options are words of their own
  "$vorda" play --headless --frames "$frames" --screenshot "$repo/tests/screens/golden/$name.png" \
    --kernel "$repo" $options "$repo/$page" > /dev/null
  echo "made tests/screens/golden/$name.png"
done
