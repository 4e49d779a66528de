#!/usr/bin/env bash
# Peak memory of a program that makes and drops objects in rings of three
# (cycles), with 1 million and 10 million objects, under Vorda (Release,
# automatic collection on) and Lua 5.4, in the same run. With a working
# collection the peak stays flat: the 10 million run should stay within 10%
# of the 1 million run. Prints, per program and size, the wall time and the
# maximum resident set size (/usr/bin/time).
# Usage: bench/memory/run.sh   (env: SIZES="1000000 10000000")
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
SIZES=${SIZES:-"1000000 10000000"}
"$repo/scripts/setup.sh" lua5.4 >&2
cmake -S "$repo" -B "$repo/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORDA_SKIP_LAYERS= >/dev/null
cmake --build "$repo/build/release" --target vorda >/dev/null
VORDA=$repo/build/release/src/app/vorda
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

measure() {  # label size command...
  local label=$1 size=$2; shift 2
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" > "$tmp/out" 2> "$tmp/err" || { cat "$tmp/err" >&2; return 1; }
  read -r seconds kilobytes < "$tmp/time"
  printf "| %s | %s | %s | %.1f | %s |\n" "$label" "$size" "$seconds" "$(echo "$kilobytes / 1024" | bc -l)" \
    "$(tail -1 "$tmp/out")"
}

echo "| program | objects | seconds | max RSS MB | printed |"
echo "|---|--:|--:|--:|---|"
for size in $SIZES; do
  sed "s|rings = trunc(1000000 / 3);|rings = trunc($size / 3);|" "$here/rings.vorda" > "$tmp/rings.vorda"
  measure vorda "$size" "$VORDA" run --stats "$tmp/rings.vorda" "$here/RingNode.vorda"
  grep "collections=" "$tmp/err" >&2 || true
  measure lua5.4 "$size" lua5.4 "$here/rings.lua" "$size"
done
