#!/usr/bin/env bash
# World files in the interactive program: `vantrel --load FILE` opens the saved
# world without the dialog, as the lab saved it; the panel's Save world keeps the
# world of the tick shown; VANTREL_SAVE keeps the world when the program ends; a bad file, or a setting that clashes with the file,
# ends the program with one line and exit code 1 before any window opens.
source "$(dirname "$0")/lib.sh"
e2e_begin world_file
e2e_start_x
lab=$VANTREL_BIN/vantrel-lab

saved=$E2E_ART/saved.world
"$lab" --seed 31 --adapter vga --bugs 40 --standard 50 --multiplier 10 --rate 60 --new 15 --ticks 400 \
  --save "$saved" --png "$E2E_ART/saved.png"
convert "$E2E_ART/saved.png" -depth 8 "ppm:$E2E_ART/saved.ppm"

is_world() { [ "$(e2e_count "$1" $VGA_FOOD)" -gt 10000 ]; }

# ---- Loaded: no dialog; at one tick a second the first picture is the saved page.
e2e_run loaded VANTREL_TPS=1 VANTREL_SAVE=kept.world -- --load "$saved"
e2e_wait_window
[ -z "$(e2e_screen loaded all | tr -d '[:space:]')" ] || e2e_fail "the dialog ran: $(e2e_screen loaded)"
case $(e2e_title) in "VANTREL - seed 31"*) ;; *) e2e_fail "title \"$(e2e_title)\" lacks the saved seed" ;; esac
e2e_measure_picture loaded-0
e2e_wait_shot loaded-world 640 350 is_world "the loaded world"
changed=$(e2e_py changed "$E2E_ART/loaded-world.ppm" "$E2E_ART/saved.ppm")
# A tick or two may have run: each moves 40 bugs, a few hundred pixels.
[ "$changed" -lt 2000 ] || e2e_fail "the loaded world differs from the saved one in $changed pixels"
e2e_log "the loaded picture differs from the saved page in $changed pixels"
e2e_key Escape
e2e_expect_exit loaded 0
[ ! -s "$E2E_ART/loaded.stderr" ] || e2e_fail "loaded wrote to stderr: $(cat "$E2E_ART/loaded.stderr")"
# The straight run's file: its seed and answers are a recipe of the world.
[ "$(e2e_last_line loaded)" = "seed 31, answers 40 50 10 60 n 15" ] ||
  e2e_fail "the loaded world's last line is \"$(e2e_last_line loaded)\""

# ---- A branched world's file: its last line says where it left the answers
# it gives, and the world kept on leaving is still branched there.
"$lab" --load "$saved" --multiplier 3 --ticks 100 --save "$E2E_ART/branched.world"
e2e_run branched VANTREL_TPS=50 VANTREL_SAVE=branched-kept.world -- --load "$E2E_ART/branched.world"
e2e_wait_window
e2e_key Escape
e2e_expect_exit branched 0
[ "$(e2e_last_line branched)" = "seed 31, answers 40 50 10 60 n 15; branched at tick 400 (loaded at tick 500 with \
answers 40 50 3 60 n 15), so these answers alone do not repeat it" ] ||
  e2e_fail "the branched world's last line is \"$(e2e_last_line branched)\""
ticks=$("$lab" --load "$E2E_ART/branched-kept.world" --ticks 0 --summary | cut -d, -f9)
"$lab" --load "$E2E_ART/branched.world" --ticks $((ticks - 500)) --save "$E2E_ART/branched-lab.world"
cmp "$E2E_ART/branched-kept.world" "$E2E_ART/branched-lab.world" ||
  e2e_fail "the branched world kept at tick $ticks is not the lab's"

# ---- The panel's Save world, on a paused world: the file is the world of that
# tick, and its page 0 is the screenshot of the same tick.
e2e_run panel VANTREL_PANEL=on VANTREL_TPS=50 -- --load "$saved"
e2e_wait_window
e2e_panel_click pause
deadline=$((SECONDS + $(e2e_seconds 10)))
until [[ "$(e2e_title)" == *" - paused" ]]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the title \"$(e2e_title)\" never said paused"
  sleep 0.1
done
e2e_panel_click save
e2e_wait_lines panel "world saved: " 1 10
name=$(e2e_screen panel all | sed -n 's/^world saved: //p' | tail -n 1)
[[ $name =~ ^vantrel-seed31-tick([0-9]+)\.world$ ]] || e2e_fail "the panel saved \"$name\""
tick=${BASH_REMATCH[1]}
[ "$tick" -gt 400 ] || e2e_fail "the panel saved tick $tick, not past the loaded 400"
shot=$(e2e_panel_screenshot panel)
[ "$shot" = "vantrel-seed31-tick$tick.png" ] || e2e_fail "the paused world moved on: $name, then $shot"
"$lab" --load "$E2E_ART/$name" --ticks 0 --dump --png "$E2E_ART/panel-saved.png" >"$E2E_ART/panel-saved.dump" ||
  e2e_fail "the panel's world file does not load"
[ "$(head -n 1 "$E2E_ART/panel-saved.dump")" = "tick $tick" ] || e2e_fail "the panel's file is not at tick $tick"
[ "$(e2e_py changed "$E2E_ART/$shot" "$E2E_ART/panel-saved.png")" -eq 0 ] ||
  e2e_fail "the panel's world file differs from the screenshot of its tick"
e2e_key Escape
e2e_expect_exit panel 0

# ---- VANTREL_SAVE kept it: the same world, a few ticks on, with its settings.
kept=$E2E_ART/kept.world
[ -f "$kept" ] || e2e_fail "no world file was written on leaving"
summary=$("$lab" --load "$kept" --ticks 0 --summary) || e2e_fail "the kept world does not load: $summary"
IFS=, read -r seed adapter bugs standard multiplier rate restart new ticks _ <<<"$summary"
[ "$seed,$adapter,$bugs,$standard,$multiplier,$rate,$restart,$new" = "31,vga,40,50,10,60,0,15" ] ||
  e2e_fail "the kept world has other settings: $summary"
[ "$ticks" -gt 400 ] || e2e_fail "the kept world is at tick $ticks, not past the saved 400"
ls "$E2E_ART" | grep -q 'kept.world.' && e2e_fail "a temporary file was left: $(ls "$E2E_ART")"

# ---- From the dialog, closed with Ctrl-C in the terminal: the dialog's world is kept.
e2e_run dialog VANTREL_SEED=77 VANTREL_SAVE=dialog.world
e2e_dialog dialog 12 30 7 80 y
e2e_wait_window
e2e_term_keys dialog C-c
e2e_expect_exit dialog 0
summary=$("$lab" --load "$E2E_ART/dialog.world" --ticks 0 --summary) || e2e_fail "the dialog's world does not load"
[ "${summary%%,1,,*}" = "77,vga,12,30,7,80" ] || e2e_fail "the dialog's world has other settings: $summary"
# The lab's file of the same world at the same tick has the very same bytes,
# the number of new bugs that a restart leaves unasked included.
IFS=, read -r _ _ _ _ _ _ _ _ ticks _ <<<"$summary"
"$lab" --seed 77 --adapter vga --bugs 12 --standard 30 --multiplier 7 --rate 80 --restart --ticks "$ticks" \
  --save "$E2E_ART/dialog-lab.world"
cmp "$E2E_ART/dialog.world" "$E2E_ART/dialog-lab.world" ||
  e2e_fail "the dialog's world file differs from the lab's of tick $ticks"

# ---- A world that cannot be kept when the program ends is no success: one line, exit code 1.
mkdir -p "$E2E_ART/gone"
e2e_run lost VANTREL_TPS=50 VANTREL_SAVE=gone/w.world -- --load "$saved"
e2e_wait_window
rmdir "$E2E_ART/gone"
e2e_key Escape
e2e_expect_exit lost 1
e2e_expect_one_error_line lost "^vantrel: VANTREL_SAVE: gone/w.world: cannot create a file beside it: No such file or directory$"

# ---- Refused before a window opens: one line, exit code 1.
printf 'not a world\n' >"$E2E_ART/bad.world"
head -c 2000 "$saved" >"$E2E_ART/cut.world"
rm -f "$E2E_ART/fifo.world"
mkfifo "$E2E_ART/fifo.world"  # read as a file, it would wait for a writer forever
refusals=(
  "bad|-- --load bad.world|^vantrel: bad.world: is not a vantrel world file$"
  "cut|-- --load cut.world|^vantrel: cut.world: is cut off: 2000 of its [0-9]+ bytes$"
  "missing|-- --load none.world|^vantrel: none.world: cannot open: No such file or directory$"
  "fifo|-- --load fifo.world|^vantrel: fifo.world: not a regular file$"
  "adapter|VANTREL_ADAPTER=cga -- --load $saved|^vantrel: VANTREL_ADAPTER: the world file fixes the adapter"
  "savedir|VANTREL_SAVE=no/such/dir/w.world -- --load $saved|^vantrel: VANTREL_SAVE: no/such/dir/w.world: cannot create a file beside it"
  "noarg|-- --load|^vantrel: --load: needs one world file$"
  "other|-- --lode x|^vantrel: --lode: unknown argument"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r run words pattern <<<"$entry"
  read -r -a words <<<"$words"
  e2e_run "$run" "${words[@]}"
done
for entry in "${refusals[@]}"; do
  IFS='|' read -r run words pattern <<<"$entry"
  e2e_expect_exit "$run" 1
  e2e_expect_one_error_line "$run" "$pattern"
done
e2e_window_exists && e2e_fail "a window opened for a refused start"
true
