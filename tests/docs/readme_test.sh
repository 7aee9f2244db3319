#!/usr/bin/env bash
# Every shell example of the README, typed as a new user would: in a fresh
# clone of the tree under test, after ./run has built it there (./run --help
# builds, prints the help and ends; ./run --load shows that vantrel gets the
# arguments), in the README's order, with the output
# the README shows checked (readme_examples.py says how it reads the blocks,
# and lists the few examples no test machine can run).
#
# The clone is of the checkout's HEAD, with the working tree's changes to
# tracked files (git diff HEAD) applied and its untracked files that git does
# not ignore copied over: the README and the code are tested as they stand,
# committed or not. It is removed when every example passes.
set -euo pipefail

src=${VANTREL_SOURCE:?}
work=${TEST_ARTIFACTS:?}/readme
rm -rf "$work"
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)

# ---- The reader itself first, on a README of every kind of block: two of its
# examples are wrong, and only those two may fail.
fixture=$work/fixture
mkdir -p "$fixture"
cat >"$fixture/README.md" <<'EOF'
A block of no shell is not run:
```
false
```
A loop, a continued line, and one that no test machine runs:
```sh
for n in 1 2; do
  echo "$n" >>loop.txt
done
printf 'a\n' \
  >continued.txt   # a comment
sudo false
```
A transcript, with its output elided here and there:
```sh
$ cat loop.txt continued.txt
1
2
a
$ seq 5
1
...
5
$ echo "one two three"
one ... three
$ false
$ echo $?
1
$ echo wrong
right
$ false
```
EOF
python3 "$here/readme_examples.py" "$fixture/README.md" "$fixture" >"$work/fixture.log" 2>&1 || true
faults=$(grep '^FAIL' "$work/fixture.log" || true)
if [ "$(tail -n 1 "$work/fixture.log")" != "9 examples run, 2 failed, 1 not run" ] ||
  [ "$faults" != "FAIL     README:29: echo wrong
FAIL     README:31: false" ]; then
  cat "$work/fixture.log"
  echo "FAIL: the README reader did not find exactly the two wrong examples of its fixture"
  exit 1
fi
echo "ok       the README reader finds the two wrong examples of its fixture"

if ! git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "README examples skipped: $src is no git checkout, so there is no clone to make"
  exit 77
fi
clone=$work/clone
git clone --quiet "$src" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$src" rev-parse HEAD)"
git -C "$src" diff HEAD --binary >"$work/uncommitted.diff"
if [ -s "$work/uncommitted.diff" ]; then
  git -C "$clone" apply --binary "$work/uncommitted.diff" ||
    { echo "FAIL: the working tree's changes do not apply to a clone of HEAD"; exit 1; }
fi
(cd "$src" && git ls-files --others --exclude-standard -z | tar --null -T - -cf -) | tar -C "$clone" -xf -
echo "clone of $(git -C "$src" rev-parse --short HEAD) in $clone ($(git -C "$src" status --porcelain | wc -l) uncommitted paths)"

# What a new user does first. A user's shell has none of the test's settings.
clean_env=()
for name in $(env | sed -n 's/^\(VANTREL_[A-Za-z0-9_]*\)=.*/\1/p'); do clean_env+=(-u "$name"); done
if ! (cd "$clone" && env "${clean_env[@]}" -u TEST_ARTIFACTS ./run --help </dev/null >"$work/run.log" 2>&1); then
  tail -n 30 "$work/run.log"
  echo "FAIL: ./run --help in the fresh clone (the whole log: $work/run.log)"
  exit 1
fi
grep -q '^Usage: vantrel ' "$work/run.log" || { cat "$work/run.log"; echo "FAIL: ./run --help printed no usage"; exit 1; }
echo "ok       ./run --help built the clone and printed vantrel's help"
# ./run hands vantrel its arguments: a world file it cannot find is named. A
# display is named (none answers), since without one vantrel stops before it.
status=0
(cd "$clone" && env "${clean_env[@]}" DISPLAY=:65000 ./run --load missing.world </dev/null >"$work/load.log" 2>&1) ||
  status=$?
if [ $status -ne 1 ] || ! grep -q '^vantrel: missing.world: ' "$work/load.log"; then
  cat "$work/load.log"
  echo "FAIL: ./run --load missing.world: status $status, and no line of vantrel's naming the file"
  exit 1
fi
echo "ok       ./run --load missing.world: $(grep '^vantrel: ' "$work/load.log")"

# ./run starts vantrel where it was called from: a world file named from
# another folder is read there, and the file it writes lands there, not in the
# clone. SDL's offscreen window needs no display; TERM ends vantrel, which
# keeps its world (VANTREL_SAVE) as it ends.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
"$VANTREL_BIN/vantrel-lab" --seed 3 --ticks 100 --save "$elsewhere/here.world" >/dev/null
(cd "$elsewhere" && exec env "${clean_env[@]}" -u TEST_ARTIFACTS -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
  VANTREL_PANEL=off VANTREL_TPS=1000 VANTREL_SAVE=kept.world "$clone/run" --load here.world </dev/null \
  >"$work/elsewhere.log" 2>&1) &
run_pid=$!
# ./run's own process becomes vantrel (exec) once the clone is built.
deadline=$((SECONDS + 120))
program=$(readlink -f "$clone/build/vantrel")
until [ "$(readlink "/proc/$run_pid/exe" 2>/dev/null)" = "$program" ]; do
  if ! kill -0 "$run_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    kill "$run_pid" 2>/dev/null || true
    cat "$work/elsewhere.log"
    echo "FAIL: ./run --load here.world from another folder never started vantrel, or it ended at once"
    exit 1
  fi
  sleep 0.1
done
sleep 1
kill -TERM "$run_pid"
status=0
wait "$run_pid" || status=$?
summary=$("$VANTREL_BIN/vantrel-lab" --load "$elsewhere/kept.world" --ticks 0 --summary 2>&1) || summary=""
if [ $status -ne 0 ] || [ -z "$summary" ] || [ -e "$clone/kept.world" ]; then
  cat "$work/elsewhere.log"
  echo "FAIL: ./run --load here.world from another folder: status $status, kept.world there: ${summary:-none}," \
    "in the clone: $([ -e "$clone/kept.world" ] && echo yes || echo no)"
  exit 1
fi
echo "ok       ./run --load here.world from another folder read it and kept the world there: $summary"

if python3 "$here/readme_examples.py" "$clone/README.md" "$clone"; then
  rm -rf "$clone"
else
  echo "FAIL: README examples (the clone is kept: $clone)"
  exit 1
fi
