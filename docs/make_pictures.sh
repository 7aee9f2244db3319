#!/usr/bin/env bash
# Makes the README's pictures anew from seeded runs, so that they show what the
# programs show today: docs/panel.png and docs/panel-charts.png (the window
# and its control panel, worked with the mouse on a private Xvfb),
# docs/run-chart.png (tools/plot of a lab run), docs/ensemble-bands.png,
# docs/ensemble-survival.png and docs/phase-diagram.png (the README's
# experiment: two sweeps and their charts) and web/screenshot.png (the web
# edition and its panel in headless chromium). Needs a build with the window
# (default build-test; its web edition for the last), Xvfb, xdotool,
# ImageMagick, GNU parallel, python3-matplotlib and chromium (scripts/deps test
# installs them). PICTURES, a list of run-chart, ensemble and window (the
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

# ---- The panel: seed 3, answers 20 50 10 100 n 20, run at full speed past tick
# 30,000, taken back along the timeline to tick 4,000, a bug inspected.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
cd "$work"
# The answers, and a terminal that stays open while the world runs.
mkfifo "$work/answers"
(printf '20\n50\n10\n100\nn\n20\n'; exec sleep 600) >"$work/answers" &
feeder=$!
VANTREL_SEED=3 VANTREL_PANEL=on "$build/vantrel" <"$work/answers" >"$work/out.txt" 2>&1 &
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
for _ in $(seq 60); do
  tick=$(shot_tick)
  [ -n "$tick" ] && [ "$tick" -ge 30000 ] && break
  sleep 0.5
done
click 66 20                               # Pause
click 10 388 0.6                          # the timeline's start
for _ in 1 2 3 4; do click 206 408; done  # +1k four times: tick 4000
[ "$(shot_tick)" = 4000 ] || fail "the timeline did not reach tick 4000"
# A bug standing alone, clicked on the picture (933x700 for 640x350).
"$lab" --seed 3 --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 4000 --dump >"$work/dump"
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
# ---- The panel scrolled to its charts, the pointer on the recent population.
xdotool mousemove $((panel + 120)) $((Y + 300))
for _ in $(seq 12); do xdotool click 5; sleep 0.05; done
sleep 0.5
xdotool mousemove $((panel + 150)) $((Y + 312))
sleep 0.8
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "256x${HEIGHT}+${panel}+${Y}" +repage "$source/docs/panel-charts.png"
echo "docs/panel-charts.png"
kill "$program"
wait "$program" 2>/dev/null || true
program=

# ---- The web edition with its panel, in headless chromium (docs/web_picture.js).
if [ -f "$build/web-edition/site/vantrel.wasm" ] && [ -d "$build/web-node/node_modules" ]; then
  NODE_PATH=$build/web-node/node_modules VANTREL_WEB_SITE=$build/web-edition/site VANTREL_BIN=$build \
    TEST_ARTIFACTS=$work/web node "$source/docs/web_picture.js" "$source/web/screenshot.png" >/dev/null
  echo "web/screenshot.png"
else
  echo "make_pictures: no web edition in $build (./test builds it): web/screenshot.png is left as it was" >&2
fi
