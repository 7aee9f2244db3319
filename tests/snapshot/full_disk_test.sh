#!/usr/bin/env bash
# A world saved onto a disk that fills up: one line and exit 1, and under the
# file's name either nothing or the older world, whole; no temporary file
# left beside it. The disk is a small tmpfs in a mount namespace of its own.
set -euo pipefail

lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/full-disk
rm -rf "$work"
mkdir -p "$work/disk"

source "$VANTREL_SOURCE/tests/tools/lib.sh"
same() { [[ $1 == "$2" ]] || { printf 'got:  %s\nwant: %s\n' "$1" "$2" >&2; return 1; }; }

if ! unshare -m true 2>/dev/null; then
  echo "full disk: no mount namespace here (needs root); skipped"
  exit 77
fi

# Inside the namespace: a disk that holds one CGA world (130 KB) but not two.
cat >"$work/on-disk.sh" <<'EOF_INNER'
set -u
lab=$1 disk=$2 out=$3
mount -t tmpfs -o size=200k tmpfs "$disk" || exit 77
"$lab" --seed 1 --adapter cga --ticks 10 --save "$disk/w.world" 2>"$out/first.err"
echo "first $?" >"$out/status"
cp "$disk/w.world" "$out/first.world"
"$lab" --seed 2 --adapter cga --ticks 10 --save "$disk/w.world" 2>"$out/second.err"
echo "second $?" >>"$out/status"
cmp -s "$disk/w.world" "$out/first.world" && echo "kept" >>"$out/status"
ls -A "$disk" >"$out/listing"
rm "$disk/w.world"
"$lab" --seed 3 --adapter ibm8514 --ticks 1 --save "$disk/big.world" 2>"$out/big.err"
echo "big $?" >>"$out/status"
ls -A "$disk" >"$out/listing-big"
EOF_INNER
status=0
unshare -m bash "$work/on-disk.sh" "$lab" "$work/disk" "$work" || status=$?
if ((status == 77)); then
  echo "full disk: cannot mount a tmpfs here; skipped"
  exit 77
fi

check "a world that fits is saved" grep -qx "first 0" "$work/status"
check "a world that does not fit fails with status 1" grep -qx "second 1" "$work/status"
check "with one line naming the file and the full disk" same "$(cat "$work/second.err")" \
  "vantrel-lab: --save: $work/disk/w.world: cannot write: No space left on device"
check "the older world stays whole under the name" grep -qx "kept" "$work/status"
check "and nothing else is left on the disk" same "$(cat "$work/listing")" "w.world"
check "a world larger than the disk fails too" grep -qx "big 1" "$work/status"
check "and leaves no file at all" same "$(cat "$work/listing-big")" ""

echo "full disk: $passed passed, $failed failed"
((failed == 0))
