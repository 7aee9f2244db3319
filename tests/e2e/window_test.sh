#!/usr/bin/env bash
# The world in its window (the panel left out): the largest 4:3 picture, whole
# rows tall, that fits the display, food on about a tenth of it, bugs as 3x3
# squares of equal size on the screen, the same world as the lab tool's for the
# seed, a key that reaches the program, and Esc that ends it.
source "$(dirname "$0")/lib.sh"
e2e_begin window
e2e_start_x

seed=42
bugs=10
# Standard 1 and multiplier 1 add no food while 10 bugs live, and 20 ticks/s
# keeps the world nearly still between two shots.
e2e_run world VANTREL_SEED=$seed VANTREL_TPS=20
e2e_dialog world $bugs 1 1 1 n 5
e2e_wait_window

# The display is 1280x1024: 1024 rows hold two screen rows per emulated row
# (700), and 4:3 of that is 933 wide.
[ "${E2E_WW}x${E2E_WH}" = 933x700 ] || e2e_fail "the window is ${E2E_WW}x${E2E_WH}, expected 933x700"
[ -z "$(e2e_screen world | tr -d '[:space:]')" ] ||
  e2e_fail "the terminal was not cleared when the window opened: $(e2e_screen world)"

# ---- The picture: the emulated 640x350 screen at 4:3, scaled by a whole number
# vertically (the largest that fits), filling the window.
e2e_measure_picture world0
e2e_expect_picture_shape 350
[ "$E2E_PH" -eq 700 ] || e2e_fail "picture height $E2E_PH, expected 700 (twice 350 rows)"

# ---- What the world looks like, read back at one sample per emulated pixel.
e2e_world world0 640 350
food=$(e2e_count world0 $VGA_FOOD)
area=$((640 * 350))
awk -v f="$food" -v a="$area" 'BEGIN { exit !(f >= 0.09 * a && f <= 0.105 * a) }' ||
  e2e_fail "food covers $food of $area pixels, not about a tenth"
others=$(e2e_py colours "$E2E_ART/world0.ppm" | awk -v f=$VGA_FOOD -v b=$VGA_BUG '$1 != "000000" && $1 != f && $1 != b')
[ -z "$others" ] || e2e_fail "colours other than black, food and bugs in the world: $others"

# Every bug is a 3x3 square of the bug colour (two that touch make one blot).
e2e_py squares "$E2E_ART/world0.ppm" $VGA_BUG >"$E2E_ART/world0.squares"
squares=$(awk '$3 == 3 && $4 == 3 && $5 == 9' "$E2E_ART/world0.squares" | wc -l)
bug_pixels=$(awk '{ n += $5 } END { print n + 0 }' "$E2E_ART/world0.squares")
[ "$squares" -ge $((bugs - 2)) ] && [ "$bug_pixels" -le $((bugs * 9)) ] && [ "$bug_pixels" -ge $(((bugs - 1) * 9)) ] ||
  e2e_fail "expected $bugs bug squares, found $squares 3x3 blots and $bug_pixels bug pixels: $(cat "$E2E_ART/world0.squares")"

# On the screen itself every bug is exactly 6 rows tall (two per emulated row)
# and 3 x 933/640 = 4.375 pixels wide, its edge columns blended: 4.14 to 4.51
# wherever it stands, the evenness linear filtering allows (copying whole
# columns instead would make some bugs 4 pixels wide and others 5).
/usr/bin/convert "$E2E_ART/world0.png" -crop "${E2E_PW}x${E2E_PH}+${E2E_PX}+${E2E_PY}" +repage "$E2E_ART/world0-picture.png"
e2e_py coverage "$E2E_ART/world0-picture.png" >"$E2E_ART/world0-picture.coverage"
single=$(awk '$4 < 6' "$E2E_ART/world0-picture.coverage")  # two bugs that touch make one blot
[ "$(echo "$single" | grep -c .)" -ge $((bugs - 2)) ] ||
  e2e_fail "expected $bugs bugs on the screen: $(cat "$E2E_ART/world0-picture.coverage")"
odd=$(echo "$single" | awk '!($3 == 6 && $4 >= 4.1 && $4 <= 4.55)')
[ -z "$odd" ] || e2e_fail "bugs on the screen not 6 rows tall and 4.1..4.55 pixels wide: $odd"

# ---- The same seed gives the lab tool's world: the food on the screen is the
# lab's first food less what the bugs have eaten since.
"$VANTREL_BIN/vantrel-lab" --seed $seed --bugs $bugs --standard 1 --multiplier 1 --rate 1 --new 5 \
  --ticks 0 --png "$E2E_ART/lab-tick0.png" >/dev/null
read -r lab_only screen_only < <(e2e_py diff "$E2E_ART/lab-tick0.png" "$E2E_ART/world0.ppm" $VGA_FOOD)
[ "$screen_only" -eq 0 ] || e2e_fail "$screen_only food pixels on the screen that the seed's world never had"
[ "$lab_only" -le 3000 ] || e2e_fail "$lab_only of the seed's food pixels are missing from the screen"

# ---- The title names the seed and the measured speed, held near the cap.
deadline=$((SECONDS + $(e2e_seconds 15)))
until [[ "$(e2e_title)" =~ ^VANTREL\ -\ seed\ $seed\ -\ ([0-9]+)\ ticks/s$ ]]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the title \"$(e2e_title)\" never showed the speed"
  sleep 0.1
done
rate=${BASH_REMATCH[1]}
[ "$rate" -ge 5 ] && [ "$rate" -le 25 ] || e2e_fail "the world runs at $rate ticks/s with a cap of 20"

# ---- A key reaches the program: on VGA it shows the totals, white text on black.
is_totals() {
  [ "$(e2e_count "$1" $VGA_FOOD)" -eq 0 ] && [ "$(e2e_count "$1" $VGA_BUG)" -eq 0 ] &&
    [ "$(e2e_text "$1" 10 10)" = "Total Bugs: $bugs" ]
}
e2e_key space
e2e_wait_shot totals 640 350 is_totals "the totals page after a key"
[ "$(e2e_py colours "$E2E_ART/totals.ppm" | awk '{ print $1 }' | sort | tr '\n' ' ')" = "000000 FFFFFF " ] ||
  e2e_fail "the totals page is not white on black: $(e2e_py colours "$E2E_ART/totals.ppm")"

# Two more keys page through the listing (ten bugs fit one page) and back.
is_listing() { [ "$(e2e_text "$1" 10 10)" = "Bug #1" ]; }
is_world() { [ "$(e2e_count "$1" $VGA_FOOD)" -gt $((area / 20)) ]; }
e2e_key space
e2e_wait_shot listing 640 350 is_listing "the bug listing"
e2e_key space
e2e_wait_shot world1 640 350 is_world "the world back after the listing"

# ---- Esc ends the program with exit code 0 and takes the window away.
e2e_key Escape
e2e_expect_exit world 0
e2e_wait_window_gone
