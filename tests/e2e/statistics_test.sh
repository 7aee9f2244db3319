#!/usr/bin/env bash
# The statistics page on VGA, read off the screen: the totals, the listing of 15
# bugs on two pages, and the world back unchanged; what it shows is checked
# against the lab tool's run of the same seed.
source "$(dirname "$0")/lib.sh"
e2e_begin statistics
e2e_start_x

seed=2024
bugs=15
lab_flags=(--seed $seed --bugs $bugs --standard 1 --multiplier 1 --rate 1 --new 5)
e2e_run stats VANTREL_SEED=$seed VANTREL_TPS=4
e2e_dialog stats $bugs 1 1 1 n 5
e2e_wait_window
e2e_measure_picture before
e2e_expect_picture_shape 350

is_world() { [ "$(e2e_count "$1" $VGA_FOOD)" -gt 10000 ] && [ "$(e2e_count "$1" $VGA_TEXT)" -eq 0 ]; }
is_totals() { [ "$(e2e_text "$1" 10 10)" = "Total Bugs: $bugs" ]; }
is_first_listing() { [ "$(e2e_text "$1" 10 10)" = "Bug #1" ] && [ "$(e2e_text "$1" 330 310)" = "Bug #14" ]; }
is_second_listing() { [ "$(e2e_text "$1" 10 10)" = "Bug #15" ]; }

# The lab's state after TICKS ticks: its --dump lines.
lab_dump() { "$VANTREL_BIN/vantrel-lab" "${lab_flags[@]}" --ticks "$1" --dump; }

# Reads every bug block of listing grid NAME (slots FIRST..LAST) into the lab's
# dump form: "bug slot x y direction genes... age energy generation".
read_listing() {
  local name=$1 first=$2 last=$3 rows=7 slot k cx cy j
  for ((slot = first; slot <= last; slot++)); do
    k=$(((slot - 1) % (2 * rows)))
    cx=$((k / rows * 320))
    cy=$((10 + k % rows * 50))
    echo "$((cx + 10)) $cy"
    echo "$((cx + 10)) $((cy + 10))"
    for ((j = 0; j < 6; j++)); do echo "$((cx + 70 + 20 * j)) $((cy + 20)) 2"; done
    echo "$((cx + 10)) $((cy + 30))"
  done | e2e_texts "$name" | paste -d'|' - - - - - - - - - | while IFS='|' read -r head place g1 g2 g3 g4 g5 g6 life; do
    [[ "$head" =~ ^Bug\ \#([0-9]+)$ ]] || e2e_fail "$name: a block starts \"$head\", not \"Bug #n\""
    local n=${BASH_REMATCH[1]}
    [[ "$place" =~ ^\(x,y\):\ ([0-9]+),([0-9]+)\ \ Direction:\ ([0-5])$ ]] ||
      e2e_fail "$name: bug $n's second line reads \"$place\""
    local x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} d=${BASH_REMATCH[3]}
    [[ "$life" =~ ^Age:\ ([0-9]+)\ \ Energy:\ (-?[0-9]+)\ \ Gen:\ ([0-9]+)$ ]] ||
      e2e_fail "$name: bug $n's fourth line reads \"$life\""
    local a=${BASH_REMATCH[1]} e=${BASH_REMATCH[2]} g=${BASH_REMATCH[3]} gene
    for gene in "$g1" "$g2" "$g3" "$g4" "$g5" "$g6"; do
      [[ "$gene" =~ ^-?[0-9]+$ ]] || e2e_fail "$name: bug $n has a gene that reads \"$gene\""
    done
    echo "bug $n $x $y $d $g1 $g2 $g3 $g4 $g5 $g6 $a $e $g"
  done
}

# The screen must show the lab's world at some tick in FROM..TO exactly.
expect_lab_world() {
  local name=$1 from=$2 to=$3 frames=() tick found
  rm -rf "$E2E_ART/lab-frames"
  "$VANTREL_BIN/vantrel-lab" "${lab_flags[@]}" --ticks "$to" --png-every 1 "$E2E_ART/lab-frames" >/dev/null
  for ((tick = from; tick <= to; tick++)); do frames+=("$(printf '%s/frame-%06d.png' "$E2E_ART/lab-frames" $tick)"); done
  found=$(e2e_py match "$E2E_ART/$name.ppm" "${frames[@]}")
  [[ "$found" =~ ^[0-9]+$ ]] ||
    e2e_fail "$name is not the seed's world at any tick $from..$to (pixels differing from each: ${found#none })"
  e2e_log "$name is the world at tick $((from + found))"
}

# ---- Round one: a key shows the totals, then each key turns a page.
e2e_wait_shot before 640 350 is_world "the world"
e2e_key space
e2e_wait_shot totals 640 350 is_totals "the totals page"
printf '10 10\n10 20\n10 30\n10 40\n' | e2e_texts totals >"$E2E_ART/totals.txt"
read -r tb tf td tg < <(paste -s -d' ' <(sed 's/^.*: //' "$E2E_ART/totals.txt"))
[ "$(sed 's/ [-0-9]*$//' "$E2E_ART/totals.txt" | paste -s -d'|')" = \
  "Total Bugs:|Total Fissions:|Total Died:|Current Generation:" ] ||
  e2e_fail "the totals page reads: $(cat "$E2E_ART/totals.txt")"
# Nothing but the four lines at the top left.
read -r x0 y0 x1 y1 < <(e2e_py bbox "$E2E_ART/totals.ppm" $VGA_TEXT)
[ "$x0" -ge 10 ] && [ "$y0" -ge 10 ] && [ "$x1" -lt 200 ] && [ "$y1" -lt 50 ] ||
  e2e_fail "the totals page has text outside its four lines: $x0,$y0..$x1,$y1"

# Esc on a statistics page is a key like any other: the page turns, the program stays.
e2e_key Escape
e2e_wait_shot listing1 640 350 is_first_listing "the first listing page"
read_listing listing1 1 14 >"$E2E_ART/listing.txt"
e2e_key Return
e2e_wait_shot listing2 640 350 is_second_listing "the second listing page with bug 15"
read -r x0 y0 x1 y1 < <(e2e_py bbox "$E2E_ART/listing2.ppm" $VGA_TEXT)
[ "$x1" -lt 320 ] && [ "$y1" -lt 50 ] || e2e_fail "bug 15 does not stand alone at the top left: text at $x0,$y0..$x1,$y1"
read_listing listing2 15 15 >>"$E2E_ART/listing.txt"

# Both pages show one moment: the lab's bugs after as many ticks as they are old.
age=$(awk 'NR == 1 { print $(NF - 2) }' "$E2E_ART/listing.txt")
lab_dump "$age" >"$E2E_ART/lab-dump.txt"
diff <(grep '^bug ' "$E2E_ART/lab-dump.txt") "$E2E_ART/listing.txt" >"$E2E_ART/listing.diff" ||
  e2e_fail "the listing is not the seed's world at tick $age: $(cat "$E2E_ART/listing.diff")"
[ "$tb $tf $td $tg" = "$(awk '$1 ~ /^(population|totalFissions|totalDied|currentGeneration)$/ { printf "%s ", $2 }' "$E2E_ART/lab-dump.txt" | sed 's/ $//')" ] ||
  e2e_fail "the totals $tb $tf $td $tg are not the seed's at tick $age: $(head -n 5 "$E2E_ART/lab-dump.txt" | tr '\n' ' ')"

# The last key returns to the world, which went on from where it stood.
e2e_key a
e2e_wait_shot after 640 350 is_world "the world after the listing"
expect_lab_world after "$age" $((age + 12))
read -r lost gained < <(e2e_py diff "$E2E_ART/before.ppm" "$E2E_ART/after.ppm" $VGA_FOOD)
[ "$gained" -eq 0 ] && [ "$lost" -lt 2000 ] || e2e_fail "the food changed more than the bugs can eat: lost $lost, gained $gained"

# ---- Round two: F1 sends two codes, so its second one passes the totals at once.
e2e_key F1
e2e_wait_shot f1 640 350 is_first_listing "the first listing page straight after F1"
e2e_key space
e2e_wait_shot f1-listing2 640 350 is_second_listing "the second listing page"
e2e_key space
e2e_wait_shot f1-after 640 350 is_world "the world after the second listing"

e2e_key Escape
e2e_expect_exit stats 0
