#!/usr/bin/env bash
# A display narrower than the window would be: the IBM 8514's 1024x768 on
# 1100x800 starts whole with the panel hidden behind its tab; a click on the
# tab brings the panel without making the window wider than the display, and
# the panel works there.
source "$(dirname "$0")/lib.sh"
e2e_begin narrow
e2e_start_x 1100x800

e2e_run big VANTREL_PANEL=on VANTREL_ADAPTER=ibm8514 VANTREL_SEED=5 VANTREL_TPS=50
e2e_dialog big 10 50 10 100 n 10
e2e_wait_window
[ "${E2E_WW}x${E2E_WH}" = 1024x768 ] || e2e_fail "the IBM 8514 window is ${E2E_WW}x${E2E_WH}, not the whole 1024x768"
deadline=$((SECONDS + $(e2e_seconds 10)))
while :; do
  e2e_shot hidden
  tab=$(/usr/bin/convert "$E2E_ART/hidden.png" -crop "14x44+$((E2E_WX + 1010))+$((E2E_WY + 8))" +repage \
    -format '%[fx:mean*255]' info:)
  awk -v m="$tab" 'BEGIN { exit !(m > 60) }' && break
  [ $SECONDS -lt $deadline ] || e2e_fail "no tab at the window's right edge (mean $tab)"
  sleep 0.1
done

e2e_click 1017 30
deadline=$((SECONDS + $(e2e_seconds 10)))
until [ "$(e2e_x xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Geometry: //p')" = 1100x768 ]; do
  [ $SECONDS -lt $deadline ] ||
    e2e_fail "the window is $(e2e_x xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Geometry: //p') with the panel, not 1100x768"
  sleep 0.1
done
eval "$(e2e_x xdotool getwindowgeometry --shell "$E2E_WID")"
E2E_WX=$X E2E_WY=$Y E2E_WW=$WIDTH E2E_WH=$HEIGHT
e2e_panel_click pause
deadline=$((SECONDS + $(e2e_seconds 10)))
until [[ "$(e2e_title)" == *" - paused" ]]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the panel beside the shrunk picture did not pause the world: \"$(e2e_title)\""
  sleep 0.1
done
e2e_key Escape
e2e_expect_exit big 0
