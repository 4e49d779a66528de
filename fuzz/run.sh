#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:
#   fuzz/run.sh lex_parse_fuzzer 300
# The corpus grows in build/fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET
# (the script runner from the script tests, tests/scripts; the image loader
# from the image fixtures, tests/data/images; the class-file reader from the
# kernel library's class files, which it writes itself); crashes are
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
if [ "$target" = class_file_fuzzer ]; then
  # The kernel library's own class files, written by the target at start.
  seeds=build/fuzz/seeds/class_file_fuzzer
  mkdir -p "$seeds"
  export VORDA_CLASS_FILE_SEEDS=$seeds
fi
extra=()
[ -f "$dict" ] && extra+=("-dict=$dict")
exec "build/fuzz/$target" "$corpus" "$seeds" "${extra[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/artifacts/
