#!/usr/bin/env bash
# The two figures of a running page (Release, headless, virtual clock):
#   1. the time from process start to the end of the first frame of the
#      example game (examples/bounce; its kernel and classes compiled from
#      source), the median of RUNS runs;
#   2. the time per frame of a page whose 1000 characters each move every
#      frame (bench/play/crowd), beside the same work in Lua 5.4 as a plain
#      loop over 1000 tables, measured in the same run.
# Usage: bench/play/run.sh   (env: RUNS=5 FRAMES=1000)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
RUNS=${RUNS:-5}
FRAMES=${FRAMES:-1000}
"$repo/scripts/setup.sh" lua5.4 >&2
cmake -S "$repo" -B "$repo/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORDA_SKIP_LAYERS= >/dev/null
cmake --build "$repo/build/release" --target vorda >/dev/null
VORDA=$repo/build/release/src/app/vorda
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
# A copy of the crowd game, so that its page script is made afresh.
python3 - "$VORDA" "$repo" "$here" "$tmp" "$RUNS" "$FRAMES" <<'PY'
import shutil, statistics, subprocess, sys, time
vorda, repo, here, tmp, runs, frames = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6])

def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def median(command):
    return statistics.median(timed(command) for _ in range(runs))

first = median([vorda, "play", "--headless", "--frames", "1", f"{repo}/examples/bounce"])
print(f"| start to first frame (examples/bounce) | {first * 1000:.1f} ms |")

game = f"{tmp}/crowd"
shutil.copytree(f"{here}/crowd", game)
short = median([vorda, "play", "--headless", "--frames", "10", f"{game}/crowd.cmml"])
long = median([vorda, "play", "--headless", "--frames", str(frames + 10), f"{game}/crowd.cmml"])
per_frame = (long - short) / frames
lua_short = median(["lua5.4", f"{here}/crowd.lua", "10"])
lua_long = median(["lua5.4", f"{here}/crowd.lua", str(frames + 10)])
lua_per_frame = (lua_long - lua_short) / frames
print(f"| frame of 1000 moving characters, vorda | {per_frame * 1e3:.3f} ms |")
print(f"| the same loop in Lua 5.4 | {lua_per_frame * 1e3:.4f} ms |")
print(f"| vorda/lua | {per_frame / lua_per_frame:.1f} |")
PY
