#!/usr/bin/env bash
# Watching a world: zoomed in, every emulated pixel is a square block of
# whole pixels; paced at 300 ticks/s it is at tick 6,000 twenty seconds
# after the dialog; a click on a bug shows what the lab's dump gives for its
# slot; New world starts the same world again from tick 0.
source "$(dirname "$0")/lib.sh"
e2e_begin watch
e2e_start_x

seed=3
answers=(20 50 10 100 n 20)
lab=$VANTREL_BIN/vantrel-lab
# The tick in a screenshot's name; a second one of the same tick is a new file, "-2" before its end.
tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$1"; }

e2e_run world VANTREL_PANEL=on VANTREL_SEED=$seed VANTREL_TPS=300
e2e_dialog world "${answers[@]}"
started=$(date +%s.%N)
e2e_wait_window
# ---- Zoomed in around the pointer while food still covers the screen: every
# emulated pixel a square block of whole pixels.
e2e_x xdotool mousemove $((E2E_WX + 400)) $((E2E_WY + 300)) click 4 click 4 click 4
sleep 0.5
e2e_shot zoomed
/usr/bin/convert "$E2E_ART/zoomed.png" -crop "600x600+$((E2E_WX + 100))+$((E2E_WY + 50))" +repage "$E2E_ART/zoomed-area.png"
read -r zx zy phases < <(e2e_py blocks "$E2E_ART/zoomed-area.png" 0 0 600 600)
e2e_log "zoomed: blocks ${zx}x${zy}, $phases grid phases"
[ "$zx" = "$zy" ] && [ "$zx" -ge 3 ] && [ "$phases" -eq 1 ] ||
  e2e_fail "zoomed in, the emulated pixels are ${zx}x${zy} blocks on $phases grids, not whole squares on one"
e2e_panel_click fit

# ---- Paced at the watch pace: 300 ticks a second, within 5%.
sleep "$(awk -v s="$started" -v now="$(date +%s.%N)" 'BEGIN { print 20 - (now - s) }')"
tick=$(tick_of "$(e2e_panel_screenshot world)")
e2e_log "20 s after the dialog: tick $tick"
[ "$tick" -ge 5700 ] && [ "$tick" -le 6300 ] || e2e_fail "paced at 300 ticks/s the world was at tick $tick after 20 s"

# ---- A click on a bug, paused: the panel shows the lab's record of that slot.
e2e_panel_click pause
paused=$(tick_of "$(e2e_panel_screenshot world)")
"$lab" --seed $seed --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks "$paused" --dump \
  >"$E2E_ART/lab.dump"
# A bug with no other within five pixels, so that the click can mean no other.
read -r slot x y heading g1 g2 g3 g4 g5 g6 age energy generation < <(awk '
  $1 == "bug" { n++; s[n] = $2; x[n] = $3; y[n] = $4; line[n] = substr($0, 5) }
  END { for (i = 1; i <= n; i++) { alone = 1
          for (j = 1; j <= n; j++) if (j != i && (x[i]-x[j])^2 <= 25 && (y[i]-y[j])^2 <= 25) alone = 0
          if (alone) { print line[i]; exit } } }' "$E2E_ART/lab.dump")
[ -n "$slot" ] || e2e_fail "no bug stands alone at tick $paused"
e2e_click $(((2 * x + 1) * 933 / 1280)) $(((2 * y + 1) * 700 / 700))
want=("Slot $slot since tick $paused" "At $x,$y heading $heading" "Age $age energy $energy"
  "Generation $generation" "Genes $g1 $g2 $g3 $g4 $g5 $g6")
deadline=$((SECONDS + $(e2e_seconds 10)))
while :; do
  e2e_shot inspected
  e2e_panel_lines inspected | cut -d' ' -f2- >"$E2E_ART/inspected.txt"
  missing=0
  for line in "${want[@]}"; do grep -qxF -- "$line" "$E2E_ART/inspected.txt" || missing=1; done
  [ $missing -eq 0 ] && break
  [ $SECONDS -lt $deadline ] || e2e_fail "the inspector does not show slot $slot as the lab does: $(grep -E "^(Slot|At|Age|Gen)" "$E2E_ART/inspected.txt" | paste -s -d'|')"
  sleep 0.2
done
e2e_log "the inspector shows slot $slot as the lab's dump does"

# ---- New world: the same answers and seed from tick 0, in a new window.
old=$E2E_WID
e2e_panel_click newworld
deadline=$((SECONDS + $(e2e_seconds 15)))
while :; do
  e2e_wait_window
  [ "$E2E_WID" != "$old" ] && break
  [ $SECONDS -lt $deadline ] || e2e_fail "New world opened no new window"
  sleep 0.2
done
e2e_panel_click pause
again=$(e2e_panel_screenshot world)
tick=$(tick_of "$again")
[ "$tick" -lt "$paused" ] || e2e_fail "the new world is at tick $tick, not started again"
"$lab" --seed $seed --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks "$tick" --png "$E2E_ART/lab-again.png"
[ "$(e2e_py changed "$E2E_ART/$again" "$E2E_ART/lab-again.png")" -eq 0 ] ||
  e2e_fail "the new world at tick $tick is not the lab's world of the same seed"
e2e_key Escape
e2e_expect_exit world 0
