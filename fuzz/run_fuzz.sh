#!/usr/bin/env bash
# Runs the world file reader's fuzz target for a bounded time from a corpus of
# small worlds saved by the lab; any crash, hang or sanitizer report fails.
# Usage: run_fuzz.sh FUZZER LAB CORPUS_DIR SECONDS
set -euo pipefail
fuzzer=$1 lab=$2 corpus=$3 seconds=$4

mkdir -p "$corpus"
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
# A few adapters, with and without a restart, one across an extinction.
"$lab" --seed 1 --adapter cga --bugs 5 --ticks 50 --save "$seeds/cga.world"
"$lab" --seed 2 --adapter att400 --bugs 3 --restart --ticks 3000 --save "$seeds/att400-extinct.world"
"$lab" --seed 3 --adapter mcga --bugs 100 --rate 100 --ticks 20 --save "$seeds/mcga-full.world"

# -timeout: a single input taking a second is a hang; -rss_limit_mb keeps a
# runaway allocation from passing as slowness.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$fuzzer" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=1024 \
  -max_len=200000 -print_final_stats=1 -close_fd_mask=1
