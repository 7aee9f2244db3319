#!/usr/bin/env bash
# The control panel beside the world, worked with the mouse: pause stops the
# ticks and the picture while keys still work; a step runs exactly one tick,
# the same as the lab's for the seed; the screenshot is the lab's picture of the
# same tick; the slowest speed is about a tick a second; hiding the panel leaves
# the bare screen and a tab that brings it back; Esc still ends the program with 0.
source "$(dirname "$0")/lib.sh"
e2e_begin panel
e2e_start_x

seed=42
answers=(10 1 1 1 n 5)
lab_picture() {  # lab_picture TICK FILE: the lab's page 0 after TICK ticks of this world
  "$VANTREL_BIN/vantrel-lab" --seed $seed --bugs 10 --standard 1 --multiplier 1 --rate 1 --new 5 \
    --ticks "$1" --png "$2" >/dev/null
}
# The tick in a screenshot's name; a second one of the same tick is a new file, "-2" before its end.
tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$1"; }

e2e_run world VANTREL_PANEL=on VANTREL_SEED=$seed VANTREL_TPS=50
e2e_dialog world "${answers[@]}"
e2e_wait_window
# The 933x700 picture of the bare window, and the panel beside it.
[ "${E2E_WW}x${E2E_WH}" = "$((933 + E2E_PANEL_WIDTH))x700" ] ||
  e2e_fail "the window with the panel is ${E2E_WW}x${E2E_WH}, expected $((933 + E2E_PANEL_WIDTH))x700"

# ---- Pause: the title says so, the tick count and the picture stand still.
e2e_panel_click pause
deadline=$((SECONDS + $(e2e_seconds 10)))
until [[ "$(e2e_title)" == *" - paused" ]]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the title \"$(e2e_title)\" never said paused"
  sleep 0.1
done
first=$(e2e_panel_screenshot world)
e2e_shot paused1
sleep 1.5
e2e_shot paused2
second=$(e2e_panel_screenshot world)
[ "$(tick_of "$first")" = "$(tick_of "$second")" ] || e2e_fail "the world ticked while paused: $first, then $second"
# The second picture of a tick never replaces the first: it is a new file beside it.
[ "$second" = "${first%.png}-2.png" ] || e2e_fail "the second screenshot of a tick is \"$second\", not beside \"$first\""
/usr/bin/convert "$E2E_ART/paused1.png" -crop "933x700+${E2E_WX}+${E2E_WY}" +repage "$E2E_ART/paused1-picture.png"
/usr/bin/convert "$E2E_ART/paused2.png" -crop "933x700+${E2E_WX}+${E2E_WY}" +repage "$E2E_ART/paused2-picture.png"
[ "$(e2e_py changed "$E2E_ART/paused1-picture.png" "$E2E_ART/paused2-picture.png")" -eq 0 ] ||
  e2e_fail "the picture changed while paused"
tick=$(tick_of "$first")
[ -n "$tick" ] || e2e_fail "no tick in the screenshot's name \"$first\""
# The screenshot is the emulated screen itself: the lab's picture of that tick.
lab_picture "$tick" "$E2E_ART/lab-$tick.png"
[ "$(e2e_py changed "$E2E_ART/$first" "$E2E_ART/lab-$tick.png")" -eq 0 ] ||
  e2e_fail "the screenshot at tick $tick differs from the lab's picture of that tick"

# ---- A step runs exactly one tick: the lab's world one tick later.
e2e_panel_click step
stepped=$(e2e_panel_screenshot world)
[ "$(tick_of "$stepped")" = $((tick + 1)) ] || e2e_fail "a step went from tick $tick to \"$stepped\""
lab_picture $((tick + 1)) "$E2E_ART/lab-$((tick + 1)).png"
[ "$(e2e_py changed "$E2E_ART/$stepped" "$E2E_ART/lab-$((tick + 1)).png")" -eq 0 ] ||
  e2e_fail "the world after a step differs from the lab's at tick $((tick + 1))"
[ "$(e2e_py changed "$E2E_ART/$stepped" "$E2E_ART/$first")" -gt 0 ] || e2e_fail "the step changed nothing"

# ---- Keys keep their meaning while paused: the statistics page and back.
E2E_PX=$E2E_WX E2E_PY=$E2E_WY E2E_PW=933 E2E_PH=700
is_totals() { [ "$(e2e_text "$1" 10 10)" = "Total Bugs: 10" ]; }
is_world() { [ "$(e2e_count "$1" $VGA_FOOD)" -gt 10000 ]; }
e2e_key space
e2e_wait_shot totals 640 350 is_totals "the totals page while paused"
e2e_key space space
e2e_wait_shot back 640 350 is_world "the world back after the listing"
[ "$(tick_of "$(e2e_panel_screenshot world)")" = "$(tick_of "$stepped")" ] ||
  e2e_fail "the statistics page let the paused world tick"

# ---- Resumed at the slowest speed: about one tick a second.
e2e_panel_click pause
e2e_panel_click slowest
sleep 1.2
from=$(tick_of "$(e2e_panel_screenshot world)")
sleep 4
to=$(tick_of "$(e2e_panel_screenshot world)")
[ $((to - from)) -ge 3 ] && [ $((to - from)) -le 5 ] ||
  e2e_fail "at the slowest speed the world ran $((to - from)) ticks in 4 s (tick $from to $to)"

# ---- Hidden, the panel leaves the bare screen: the window is the picture alone.
e2e_panel_click hide
deadline=$((SECONDS + $(e2e_seconds 10)))
until [ "$(e2e_x xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Geometry: //p')" = 933x700 ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the window kept the panel's room after Hide"
  sleep 0.1
done
eval "$(e2e_x xdotool getwindowgeometry --shell "$E2E_WID")"
E2E_WX=$X E2E_WY=$Y E2E_WW=$WIDTH E2E_WH=$HEIGHT
# The resized window's first frame may come a moment after its new size: the
# picture and the tab the panel leaves at the right edge (14x44 from 8 down)
# are looked for until they show.
deadline=$((SECONDS + $(e2e_seconds 10)))
while :; do
  e2e_measure_picture bare
  tab=$(/usr/bin/convert "$E2E_ART/bare.png" -crop "14x44+$((E2E_WX + 919))+$((E2E_WY + 8))" +repage \
    -format '%[fx:mean*255]' info:)
  [ "$E2E_PX,$E2E_PY,${E2E_PW}x${E2E_PH}" = "$E2E_WX,$E2E_WY,933x700" ] &&
    awk -v m="$tab" 'BEGIN { exit !(m > 60) }' && break
  [ $SECONDS -lt $deadline ] || break
  sleep 0.2
done
[ "$E2E_PX,$E2E_PY,${E2E_PW}x${E2E_PH}" = "$E2E_WX,$E2E_WY,933x700" ] ||
  e2e_fail "the bare window is not the picture alone: picture ${E2E_PW}x${E2E_PH} at $E2E_PX,$E2E_PY"
awk -v m="$tab" 'BEGIN { exit !(m > 60) }' || e2e_fail "no tab at the bare window's right edge (mean $tab)"
/usr/bin/convert "$E2E_ART/bare.png" -fill black -draw \
  "rectangle $((E2E_WX + 919)),$((E2E_WY + 8)) $((E2E_WX + 932)),$((E2E_WY + 51))" "$E2E_ART/bare.png"
e2e_world bare 640 350
others=$(e2e_py colours "$E2E_ART/bare.ppm" | awk -v f=$VGA_FOOD -v b=$VGA_BUG '$1 != "000000" && $1 != f && $1 != b && $1 != "AA0000"')
[ -z "$others" ] || e2e_fail "colours other than the world's in the bare window: $others"

# A click on the tab brings the panel back, in its room beside it.
e2e_click 926 30
deadline=$((SECONDS + $(e2e_seconds 10)))
until [ "$(e2e_x xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Geometry: //p')" = "$((933 + E2E_PANEL_WIDTH))x700" ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "a click on the bare picture did not bring the panel back"
  sleep 0.1
done

# ---- Esc ends the program with 0; its last line repeats the run.
e2e_key Escape
e2e_expect_exit world 0
e2e_wait_window_gone
[ "$(e2e_last_line world)" = "seed $seed, answers ${answers[*]}" ] ||
  e2e_fail "the last line is \"$(e2e_last_line world)\""

# ---- The IBM 8514's 1024x768 fits this 1280x1024 display beside the panel, so
# it is shown one to one, never shrunk: the statistics page's text is whole.
e2e_run big VANTREL_PANEL=on VANTREL_ADAPTER=ibm8514 VANTREL_SEED=$seed VANTREL_TPS=50
e2e_dialog big "${answers[@]}"
e2e_wait_window
[ "${E2E_WW}x${E2E_WH}" = "$((1024 + E2E_PANEL_WIDTH))x768" ] ||
  e2e_fail "the IBM 8514 window is ${E2E_WW}x${E2E_WH}, expected $((1024 + E2E_PANEL_WIDTH))x768"
E2E_PX=$E2E_WX E2E_PY=$E2E_WY E2E_PW=1024 E2E_PH=768
E2E_PALETTE=
big_totals() {
  [[ "$(printf '10 10\n10 20\n10 30\n10 40\n' | e2e_texts "$1" | paste -s -d'|')" =~ ^Total\ Bugs:\ [0-9]+\|Total\ Fissions:\ [0-9]+\|Total\ Died:\ [0-9]+\|Current\ Generation:\ [0-9]+$ ]]
}
e2e_key space
e2e_wait_shot big-totals 1024 768 big_totals "the IBM 8514 totals page, one to one"
e2e_key Escape Escape Escape
e2e_expect_exit big 0
