#!/usr/bin/env bash
# Runs the world file reader's fuzz target for a bounded time from seeds made
# at test time: small worlds saved by the lab, and near misses of every check
# of the reader made from them. Any crash, hang, sanitizer report or broken
# oracle fails, and so does a check of the reader that the run never met.
# Usage: run_fuzz.sh FUZZER LAB SEED_MAKER CORPUS_DIR SECONDS
set -euo pipefail
fuzzer=$1 lab=$2 seed_maker=$3 corpus=$4 seconds=$5
reader=$(dirname "$0")/../snapshot/snapshot_decode.cpp

# Each run starts from the seeds alone: a corpus kept from run to run would
# make every later start slower, and the seeds meet every check at once.
rm -rf "$corpus"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/worlds" "$work/seeds"
# A few adapters of the smallest screen: a young world, one refilled after it
# died out (at tick 7402), one that stopped there with a restart, a full table,
# and the young one branched.
world="--seed 3 --adapter att400 --bugs 1 --standard 1 --multiplier 1 --rate 1"
"$lab" --seed 1 --adapter cga --bugs 5 --ticks 50 --save "$work/worlds/cga.world"
"$lab" --load "$work/worlds/cga.world" --multiplier 3 --restart --ticks 30 --save "$work/worlds/cga-branched.world"
"$lab" $world --new 5 --ticks 7500 --save "$work/worlds/att400-refilled.world"
"$lab" $world --restart --ticks 7500 --save "$work/worlds/att400-ended.world"
"$lab" --seed 3 --adapter mcga --bugs 100 --rate 100 --ticks 20 --save "$work/worlds/mcga-full.world"
"$seed_maker" "$work/seeds" "$work/worlds"/{cga,att400-refilled,att400-ended,mcga-full,cga-branched}.world

# -timeout: a single input taking a second is a hang; -rss_limit_mb keeps a
# runaway allocation from passing as slowness. A failing input is kept beside
# the corpus.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 VANTREL_FUZZ_REFUSALS="$work/refusals" \
  "$fuzzer" "$corpus" "$work/seeds" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=1024 \
  -max_len=200000 -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$(dirname "$corpus")/"

# Each refusal the reader can make must be among those the run met.
perl "$(dirname "$0")/checks_met.pl" "$reader" "$work/refusals"
