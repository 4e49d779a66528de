#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:
#   fuzz/run.sh lex_parse_fuzzer 300
# The corpus grows in build/fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET
# (the script runner from the script tests, tests/scripts; the image loader
# from the image fixtures, tests/data/images); crashes are
# written to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name}
seconds=${2:-300}
corpus=build/fuzz/corpus/$target
mkdir -p "$corpus" build/fuzz/artifacts
seeds=fuzz/seeds/$target
dict=fuzz/$target.dict
if [ "$target" = script_run_fuzzer ]; then
  seeds=tests/scripts
  dict=fuzz/lex_parse_fuzzer.dict
fi
if [ "$target" = image_fuzzer ]; then
  seeds=tests/data/images
fi
extra=()
[ -f "$dict" ] && extra+=("-dict=$dict")
exec "build/fuzz/$target" "$corpus" "$seeds" "${extra[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/artifacts/
