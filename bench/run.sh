#!/usr/bin/env bash
# The script benchmarks: runs each program of bench/scripts under Vorda and
# its peers under Lua 5.4 and Python 3, RUNS times each (default 3), checks
# every printed line and prints a Markdown table of median wall seconds, the
# ratios vorda/lua and vorda/python, and a last row of geometric means.
# A "!" after a time means a wrong line or exit status (details on stderr).
# Usage: bench/run.sh [bench ...]
# env: RUNS=3  PEERS=<folder of the peer programs>  PYTHON=python3
#      TIMEOUT=<seconds per run, 0 = none>  (a cell that runs out shows ">T")
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
PEERS=${PEERS:-$here/../../shared/bench/peers}
RUNS=${RUNS:-3}
TIMEOUT=${TIMEOUT:-0}
BENCHES=${*:-fib loop float objects fields strings array hash sprites}
[ -d "$PEERS" ] || { echo "run.sh: no peer programs in $PEERS (set PEERS)" >&2; exit 1; }
PEERS=$(cd "$PEERS" && pwd)

# Set up: lua5.4 (python3 is on the machine), then vorda in Release. The
# compiler layer is needed by "vorda run", so it is never skipped here.
"$repo/scripts/setup.sh" lua5.4 >&2 || exit 1
cmake -S "$repo" -B "$repo/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORDA_SKIP_LAYERS= >/dev/null || exit 1
cmake --build "$repo/build/release" -j2 --target vorda >/dev/null || exit 1
VORDA=$repo/build/release/src/app/vorda
PY=$("${PYTHON:-python3}" -c 'import sys; print(sys.executable)')

# The helper classes each Vorda program needs (files in bench/scripts/lib).
declare -A LIBS=(
  [fib]="Fibonacci" [float]="Format" [objects]="Vec" [fields]="Mover"
  [strings]="Join" [sprites]="Bouncer Format"
)

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
median() { sort -n | sed -n "$(( (RUNS + 1) / 2 ))p"; }

# cell NAME WANT COMMAND...: runs COMMAND RUNS times; prints "seconds[!]",
# or ">T" when a run exceeded TIMEOUT.
cell() {
  local name=$1 want=$2 flag="" status
  shift 2
  : >"$tmp/t"
  for _ in $(seq "$RUNS"); do
    if [ "$TIMEOUT" != 0 ]; then
      /usr/bin/time -f "%e" -o "$tmp/tm" timeout "$TIMEOUT" "$@" >"$tmp/out" 2>"$tmp/err"
    else
      /usr/bin/time -f "%e" -o "$tmp/tm" "$@" >"$tmp/out" 2>"$tmp/err"
    fi
    status=$?
    if [ "$status" = 124 ] && [ "$TIMEOUT" != 0 ]; then
      echo "$name: still running after ${TIMEOUT}s, stopped" >&2
      echo ">$TIMEOUT"; return
    fi
    [ "$status" = 0 ] || { flag="!"; sed 's/^/  /' "$tmp/err" >&2; }
    [ "$(cat "$tmp/out")" = "$want" ] || { flag="!"; echo "$name: got '$(cat "$tmp/out")' want '$want'" >&2; }
    tail -n 1 "$tmp/tm" >>"$tmp/t"
  done
  echo "$(median <"$tmp/t")$flag"
}

# ratio A B: A / B to two decimals, or "-" when either is not a time.
ratio() {
  case "$1$2" in *">"*) echo "-"; return ;; esac
  awk -v a="${1%!}" -v b="${2%!}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}

echo "# $(uname -m), $(nproc) cpus, $(date -u +%F); runs per cell: $RUNS"
echo "# vorda: $("$VORDA" --version 2>&1 | head -n 1) ($(git -C "$repo" rev-parse --short HEAD 2>/dev/null))"
echo "# lua5.4: $(lua5.4 -v 2>&1)"
echo "# python3: $("$PY" -VV 2>&1 | tr '\n' ' ')"
echo "| bench | vorda s | lua5.4 s | python3 s | vorda/lua | vorda/python |"
echo "|---|--:|--:|--:|--:|--:|"

: >"$tmp/rows"
for b in $BENCHES; do
  [ -f "$here/scripts/$b.vorda" ] || { echo "run.sh: no benchmark '$b'" >&2; continue; }
  ours=$(grep "^$b " "$here/scripts/checksums.txt")
  theirs=$(grep "^$b " "$PEERS/checksums.txt")
  libs=()
  for l in ${LIBS[$b]:-}; do libs+=("$here/scripts/lib/$l.vorda"); done
  v=$(cell "$b/vorda" "$ours" "$VORDA" run "$here/scripts/$b.vorda" "${libs[@]}")
  l=$(cell "$b/lua5.4" "$theirs" lua5.4 "$PEERS/lua/$b.lua")
  p=$(cell "$b/python3" "$theirs" "$PY" "$PEERS/python/$b.py")
  rl=$(ratio "$v" "$l"); rp=$(ratio "$v" "$p")
  echo "| $b | $v | $l | $p | $rl | $rp |"
  echo "$v $l $p $rl $rp" >>"$tmp/rows"
done

# Geometric means over the benchmarks where all three cells hold a time.
awk '
  function num(s) { sub(/!$/, "", s); return s }
  $1 ~ /^>/ || $2 ~ /^>/ || $3 ~ /^>/ { next }
  { for (c = 1; c <= 5; c++) if (num($c) > 0) { sum[c] += log(num($c)); n[c]++ } }
  END {
    row = "| geometric mean |"
    for (c = 1; c <= 5; c++) row = row " " (n[c] ? sprintf(c <= 3 ? "%.3f" : "%.2f", exp(sum[c] / n[c])) : "-") " |"
    print row
  }' "$tmp/rows"
