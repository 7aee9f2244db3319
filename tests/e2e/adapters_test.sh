#!/usr/bin/env bash
# The settings and the emulated adapters as a person meets them: bad settings
# stop the program before the dialog with one line naming the setting; no
# display at all ends it before the dialog, no adapter or a display that does
# not answer after it, with exit code 1; CGA shows its own world and
# ignores keys but Esc; Hercules shows the statistics page in its two colours.
source "$(dirname "$0")/lib.sh"
e2e_begin adapters

# ---- Settings, checked before the banner: setting=value|the name the line must give.
bad_settings=(
  "VANTREL_ADAPTER=xga|VANTREL_ADAPTER"
  "VANTREL_ADAPTER=|VANTREL_ADAPTER"
  "VANTREL_SEED=-1|VANTREL_SEED"
  "VANTREL_SEED=4294967296|VANTREL_SEED"
  "VANTREL_SEED=12ab|VANTREL_SEED"
  "VANTREL_SEED=|VANTREL_SEED"
  "VANTREL_TPS=0|VANTREL_TPS"
  "VANTREL_TPS=1000001|VANTREL_TPS"
  "VANTREL_TPS=fast|VANTREL_TPS"
)
# Values at the edges of their ranges start the dialog.
good_settings=(VANTREL_SEED=0 VANTREL_SEED=4294967295 VANTREL_TPS=1 VANTREL_TPS=1000000 VANTREL_ADAPTER=pc3270)
for i in "${!bad_settings[@]}"; do e2e_run "bad$i" --no-display "${bad_settings[$i]%%|*}"; done
for i in "${!good_settings[@]}"; do e2e_run "good$i" --unreachable-display "${good_settings[$i]}"; done
for i in "${!bad_settings[@]}"; do
  setting=${bad_settings[$i]%%|*} name=${bad_settings[$i]#*|}
  e2e_expect_exit "bad$i" 1
  e2e_expect_one_error_line "bad$i" "^vantrel: $name: "
  [ -z "$(e2e_screen "bad$i" all | tr -d '[:space:]')" ] ||
    e2e_fail "$setting: the terminal shows something besides the error: $(e2e_screen "bad$i")"
done
for i in "${!good_settings[@]}"; do
  e2e_wait_prompt "good$i" "Initial number of bugs: "
  e2e_term_keys "good$i" C-d
  e2e_expect_exit "good$i" 0
done

# ---- No display at all: one line says so before the dialog, whose answers
# could never be shown; a world file is not even read.
e2e_run nodisplay --no-display
e2e_run nodisplay-none --no-display VANTREL_ADAPTER=none
e2e_run nodisplay-load --no-display -- --load missing.world
for run in nodisplay nodisplay-none nodisplay-load; do
  e2e_expect_exit $run 1
  e2e_expect_one_error_line $run '^vantrel: cannot start graphics mode: no window can be opened \(neither DISPLAY nor WAYLAND_DISPLAY is set\)$'
  [ -z "$(e2e_screen $run all | tr -d '[:space:]')" ] || e2e_fail "$run: the terminal shows more than the error: $(e2e_screen $run)"
done
# ---- A display named that nothing answers: the dialog runs, then one line says
# why no window opened.
e2e_run unreachable --unreachable-display
e2e_dialog unreachable 5 1 1 1 n 5
e2e_expect_exit unreachable 1
e2e_expect_one_error_line unreachable '^vantrel: cannot start graphics mode: no window can be opened'

e2e_start_x

# ---- No adapter: graphics mode cannot start, and no window appears.
e2e_run none VANTREL_ADAPTER=none
e2e_dialog none 5 1 1 1 n 5
e2e_expect_exit none 1
e2e_expect_one_error_line none '^vantrel: cannot start graphics mode: no graphics adapter'
! e2e_window_exists || e2e_fail "a window appeared without an adapter"
[ -z "$(e2e_screen none | tr -d '[:space:]')" ] || e2e_fail "the dialog was not cleared: $(e2e_screen none)"

# ---- CGA: 320x200 in four colours, food colour 2 and bugs colour 3 of its palette.
cga_food=FF55FF
cga_bug=FFFFFF
e2e_run cga VANTREL_ADAPTER=cga VANTREL_SEED=5 VANTREL_TPS=20
e2e_dialog cga 8 1 1 1 n 5
e2e_wait_window
E2E_PALETTE="000000 55FFFF $cga_food $cga_bug"
e2e_measure_picture cga0
e2e_expect_picture_shape 200
# 1024 rows of display hold four per emulated row (800); 4:3 of that is 1066 wide.
[ "${E2E_PW}x${E2E_PH}" = 1066x800 ] || e2e_fail "CGA picture ${E2E_PW}x${E2E_PH}, expected 1066x800"
e2e_world cga0 320 200
food=$(e2e_count cga0 $cga_food)
awk -v f="$food" 'BEGIN { exit !(f >= 0.09 * 64000 && f <= 0.105 * 64000) }' ||
  e2e_fail "CGA food covers $food of 64000 pixels, not about a tenth"
squares=$(e2e_py squares "$E2E_ART/cga0.ppm" $cga_bug | awk '$3 == 3 && $4 == 3 && $5 == 9' | wc -l)
[ "$squares" -ge 6 ] || e2e_fail "only $squares of 8 bugs show as 3x3 squares on CGA"

# A key other than Esc does nothing here: the world runs on, with no page of text.
runs_on() {
  [ "$(e2e_count "$1" $cga_food)" -gt 3000 ] && [ "$(e2e_text "$1" 10 10 5)" != "Total" ] &&
    [ "$(e2e_py changed "$E2E_ART/$1.ppm" "$E2E_ART/cga-previous.ppm")" -gt 0 ]
}
e2e_key space
cp "$E2E_ART/cga0.ppm" "$E2E_ART/cga-previous.ppm"
for shot in 1 2 3; do
  e2e_wait_shot "cga-after$shot" 320 200 runs_on "the CGA world still running after a key (shot $shot)"
  cp "$E2E_ART/cga-after$shot.ppm" "$E2E_ART/cga-previous.ppm"
done
# Had a key opened a page, this Esc would only turn it instead of ending the program.
e2e_key Tab Escape
e2e_expect_exit cga 0 10
e2e_wait_window_gone

# ---- Hercules: 720x348 in two colours, where food and bugs are both white; its
# second page holds the statistics.
e2e_run herc VANTREL_ADAPTER=hercmono VANTREL_SEED=9 VANTREL_TPS=20
e2e_dialog herc 7 1 1 1 n 5
e2e_wait_window
E2E_PALETTE="000000 FFFFFF"
e2e_measure_picture herc0
e2e_expect_picture_shape 348
e2e_world herc0 720 348
colours=$(e2e_py colours "$E2E_ART/herc0.ppm" | awk '{ print $1 }' | sort | tr '\n' ' ')
[ "$colours" = "000000 FFFFFF " ] || e2e_fail "the Hercules world is not black and white: $colours"
white=$(e2e_count herc0 FFFFFF)
awk -v f="$white" 'BEGIN { exit !(f >= 0.09 * 250560 && f <= 0.105 * 250560) }' ||
  e2e_fail "Hercules food covers $white of 250560 pixels, not about a tenth"
is_totals() { [ "$(e2e_text "$1" 10 10)" = "Total Bugs: 7" ] && [ "$(e2e_count "$1" FFFFFF)" -lt 3000 ]; }
# 348 rows hold six blocks a column; the right column starts at 360 of 720.
is_listing() {
  [ "$(printf '10 10\n10 260\n370 10\n' | e2e_texts "$1" | paste -s -d'|')" = "Bug #1|Bug #6|Bug #7" ]
}
is_world() { [ "$(e2e_count "$1" FFFFFF)" -gt 20000 ]; }
e2e_key space
e2e_wait_shot herc-totals 720 348 is_totals "the Hercules totals page"
e2e_key space
e2e_wait_shot herc-listing 720 348 is_listing "the Hercules listing, six bugs a column"
e2e_key space
e2e_wait_shot herc-world 720 348 is_world "the Hercules world back"
e2e_key Escape
e2e_expect_exit herc 0
