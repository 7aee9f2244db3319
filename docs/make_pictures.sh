#!/usr/bin/env bash
# Makes the README's pictures anew from seeded runs, so that they show what the
# programs show today: docs/panel.png, docs/panel-charts.png and
# docs/panel-world.png (the window and its control panel, its branches and
# charts, and its New world form, worked with the mouse on a private Xvfb),
# docs/run-chart.png (tools/plot of a lab run), docs/ensemble-bands.png,
# docs/ensemble-survival.png and docs/phase-diagram.png (the README's
# experiment: two sweeps and their charts), web/screenshot.png and
# docs/web-branches.png (the web edition and its panel in headless chromium,
# the second with two branches and the New world form). Needs a build with
# the window (default build-test; its web edition for the last two), Xvfb,
# xdotool, ImageMagick, GNU parallel, python3-matplotlib and chromium
# (scripts/deps test installs them). PICTURES, a list of run-chart, ensemble and window (the
# panel and the web edition), makes only those.
# Usage: docs/make_pictures.sh [BUILD_DIR [PICTURES]]
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source/build-test}" && pwd)
pictures=,${2:-run-chart,ensemble,window},
wanted() { [[ $pictures == *,$1,* ]]; }
lab=$build/vantrel-lab
work=$(mktemp -d)
xvfb=
program=
feeder=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$feeder" ] && kill "$feeder" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Wheel clicks down the panel (40 pixels each) to its branches and charts, and on to the form.
charts_scroll=9 form_scroll=4
fail() { echo "make_pictures: $*" >&2; exit 1; }
for tool in Xvfb xdotool /usr/bin/import /usr/bin/convert python3 parallel; do
  command -v "$tool" >/dev/null || fail "missing $tool (scripts/deps test installs it)"
done
[ -x "$build/vantrel" ] || fail "no vantrel in $build"

# ---- The run chart: the lab's CSV of seed 3, drawn by tools/plot.
if wanted run-chart; then
  "$lab" --seed 3 --rate 100 --ticks 200000 --every 200 --csv "$work/run.csv"
  "$source/tools/plot" "$work/run.csv" -o "$source/docs/run-chart.png"
  echo "docs/run-chart.png"
fi

# ---- The README's experiment: the same sweeps and charts as its commands.
if wanted ensemble; then
  "$source/tools/sweep" --seeds 1-20 --rate 10,50,100 --ticks 150000 --every 1000 --until 'turn0>=0.9' --lab "$lab" \
    --out "$work/straight.csv"
  "$source/tools/plot" "$work/straight.csv.series.csv" -o "$source/docs/ensemble-bands.png"
  "$source/tools/plot" "$work/straight.csv" --kind survival -o "$source/docs/ensemble-survival.png"
  "$source/tools/sweep" --seeds 1-20 --rate 5,10,20,50,100 --multiplier 1,2,5,10 --standard 3 --bugs 5 --restart \
    --ticks 20000 --lab "$lab" --out "$work/phase.csv"
  "$source/tools/plot" "$work/phase.csv" --by multiplier --by2 rate --value extinct -o "$source/docs/phase-diagram.png"
  echo "docs/ensemble-bands.png docs/ensemble-survival.png docs/phase-diagram.png"
fi
wanted window || exit 0

# ---- The panel: seed 3, answers 20 50 10 100 n 20, run to tick 30,000,
# taken back along the timeline to tick 4,000 and the standard set to 100
# there, which starts a second branch beside the world's own run; that branch
# run to tick 30,000 too, a bug inspected.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
cd "$work"
# The answers, and a terminal that stays open while the world runs.
mkfifo "$work/answers"
(printf '20\n50\n10\n100\nn\n20\n'; exec sleep 600) >"$work/answers" &
feeder=$!
VANTREL_SEED=3 VANTREL_PANEL=on VANTREL_TPS=300 "$build/vantrel" <"$work/answers" >"$work/out.txt" 2>&1 &
program=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^VANTREL' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
panel=$((X + WIDTH - 256))
click() { xdotool mousemove $((panel + $1)) $((Y + $2)) click 1; sleep "${3:-0.3}"; }
shot_tick() {
  local before
  before=$(grep -c '^screenshot: ' "$work/out.txt" || true)
  click 66 48 0.1
  for _ in $(seq 100); do
    [ "$(grep -c '^screenshot: ' "$work/out.txt" || true)" -gt "$before" ] && break
    sleep 0.05
  done
  grep -o 'screenshot: vantrel-seed3-tick[0-9]*' "$work/out.txt" | tail -n 1 | sed 's/.*tick//'
}
# The panel as the screen shows it now, and the y of its plain text line that starts with TEXT.
panel_shot() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "256x${HEIGHT}+${panel}+${Y}" +repage "$1"
}
line_y() {
  import -window root "$work/lines.png"
  python3 "$source/tests/e2e/screen.py" lines "$work/lines.png" $((panel + 8)) "$Y" 224 "$HEIGHT" \
    "$source/platform/font8x8.cpp" | sed -n "s/^\([0-9]*\) $1.*/\1/p" | head -n 1
}
# Run to tick, its section open: Run, and the world held at tick WANT.
run_to() {
  local want=$1
  click 66 $((heading + 41))
  for _ in $(seq 100); do [ "$(shot_tick)" = "$want" ] && return; sleep 0.2; done
  fail "Run to tick did not reach tick $want"
}
wheel() { xdotool mousemove $((panel + 120)) $((Y + 300)); for _ in $(seq "$1"); do xdotool click "$2"; sleep 0.05; done; }
sleep 1
click 66 20                                       # Pause
inspect=$(line_y "Click a bug")
[ -n "$inspect" ] || fail "no inspector line in the panel"
click 120 $((inspect + 37))                       # Run to tick...
heading=$(line_y "Run to tick ")
[ -n "$heading" ] || fail "no Run to tick section in the panel"
for _ in 1 2 3 4 5 6 7; do click 64 $((heading + 20)) 0.1; done  # 100,000 - 7 x 10,000
run_to 30000
click 10 388 0.6                                  # the timeline's start
for _ in 1 2 3 4; do click 206 408; done          # +1k four times: tick 4000
[ "$(shot_tick)" = 4000 ] || fail "the timeline did not reach tick 4000"
for _ in 1 2 3 4 5; do click 211 444 0.1; done    # standard +10 five times: 100
click 66 500 0.6                                  # Apply: branch 2 from tick 4,000
heading=$(line_y "Run to tick ")                  # below the branches, now listed
run_to 30000
click 120 $((heading - 18))                       # the section closed again
# A bug standing alone on the second branch, clicked on the picture (933x700 for 640x350).
"$lab" --seed 3 --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 4000 --save "$work/4000.world"
"$lab" --load "$work/4000.world" --standard 100 --ticks 26000 --dump >"$work/dump"
read -r bx by < <(awk '$1 == "bug" { n++; x[n] = $3; y[n] = $4 }
  END { for (i = n; i >= 1; i--) { alone = 1
          for (j = 1; j <= n; j++) if (j != i && (x[i]-x[j])^2 <= 64 && (y[i]-y[j])^2 <= 64) alone = 0
          if (alone && x[i] > 40 && x[i] < 600) { print x[i], y[i]; exit } } }' "$work/dump")
xdotool mousemove $((X + (2 * bx + 1) * 933 / 1280)) $((Y + by * 2 + 1)) click 1
# The pointer left on the bug, whose tip tells who it is; the screenshots' message gone.
sleep 6.5
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$source/docs/panel.png"
echo "docs/panel.png"
# ---- The panel scrolled to the branches and the charts, which overlay the world's own run.
wheel "$charts_scroll" 5
xdotool mousemove $((panel + 250)) $((Y + 8))
sleep 0.5
panel_shot "$source/docs/panel-charts.png"
echo "docs/panel-charts.png"
# ---- The New world form, opened just above the charts, the panel scrolled to it.
title=$(line_y "Population, whole run")
[ -n "$title" ] || fail "no chart title in the panel"
click 120 $((title - 20))
wheel "$form_scroll" 5
xdotool mousemove $((panel + 250)) $((Y + 8))
sleep 0.5
panel_shot "$source/docs/panel-world.png"
echo "docs/panel-world.png"
kill "$program"
wait "$program" 2>/dev/null || true
program=

# ---- The web edition with its panel, in headless chromium (docs/web_picture.js).
if [ -f "$build/web-edition/site/vantrel.wasm" ] && [ -d "$build/web-node/node_modules" ]; then
  NODE_PATH=$build/web-node/node_modules VANTREL_WEB_SITE=$build/web-edition/site VANTREL_BIN=$build \
    TEST_ARTIFACTS=$work/web node "$source/docs/web_picture.js" "$source/web/screenshot.png" \
    "$source/docs/web-branches.png" >/dev/null
  echo "web/screenshot.png docs/web-branches.png"
else
  echo "make_pictures: no web edition in $build (./test builds it): web/screenshot.png and docs/web-branches.png are left as they were" >&2
fi
