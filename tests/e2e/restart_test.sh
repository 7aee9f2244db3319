#!/usr/bin/env bash
# Extinction with "restart" answered yes: the window closes and the dialog comes
# back in the terminal, banner first, on a cleared screen, and what was typed
# into the terminal while the world ran answers none of its questions; from
# there a new world opens (and Esc leaves the line that repeats it), or the end
# of input ends the program, leaving the line of the world that died out.
source "$(dirname "$0")/lib.sh"
e2e_begin restart
e2e_start_x
E2E_PALETTE="000000 55FFFF FF55FF FFFFFF"

# A seed whose three bugs die out soon when hardly any food grows back, found
# with the lab tool, which runs the same world as the program for a seed.
answers=(3 1 1 1 y)
seed="" extinct_tick=""
for candidate in $(seq 1 40); do
  tick=$("$VANTREL_BIN/vantrel-lab" --seed "$candidate" --adapter cga --bugs 3 --standard 1 --multiplier 1 \
    --rate 1 --restart --ticks 20000 --dump | sed -n '1s/^tick //p')
  if [ -n "$tick" ] && [ "$tick" -lt 20000 ]; then
    seed=$candidate extinct_tick=$tick
    break
  fi
done
[ -n "$seed" ] || e2e_fail "the lab found no seed 1..40 whose world dies out within 20000 ticks"

# Runs one world, paced to die out after about SECONDS, and waits for the dialog
# to come back; with "look", the world is photographed while it lives.
die_out() {
  local run=$1 seconds=$2 look=${3:-}
  local tps=$((extinct_tick / seconds + 1))
  e2e_log "$run: seed $seed dies out at tick $extinct_tick; $tps ticks/s"
  e2e_run "$run" VANTREL_ADAPTER=cga VANTREL_SEED=$seed VANTREL_TPS=$tps
  e2e_dialog "$run" "${answers[@]}"
  if [ -n "$look" ]; then
    e2e_wait_window
    e2e_measure_picture "$run-world"
    e2e_world "$run-world" 320 200
    [ "$(e2e_count "$run-world" FF55FF)" -gt 3000 ] || e2e_fail "$run: the world shows no food"
    # Typed into the terminal, not the window: it must not answer the next dialog.
    e2e_answer "$run" 7
    e2e_answer "$run" 8
  fi
  e2e_wait_window_gone $((seconds + 30))
  e2e_wait_prompt "$run" "Initial number of bugs: " $((seconds + 30))
  ! e2e_window_exists || e2e_fail "$run: the window is still open at the new dialog"
  local screen
  screen=$(e2e_screen "$run")
  [ "$(sed -n 2p <<<"$screen")" = "VANTREL V1.0" ] || e2e_fail "$run: the banner is not at the top again:
$screen"
  # The screen was cleared: of the first dialog nothing is left in view.
  [ "$(grep -c -F "Initial number of bugs:" <<<"$screen")" -eq 1 ] && ! grep -q -F "Restart if all die out?" <<<"$screen" ||
    e2e_fail "$run: the first dialog is still on the screen:
$screen"
  [ -e "$E2E_ART/$run.exit" ] && e2e_fail "$run: the program ended instead of asking again"
  return 0
}

# ---- The dialog again, then a new world from it, which Esc ends.
die_out again 6 look
e2e_dialog again 2 1 1 1 n 5
e2e_wait_window
[[ "$(e2e_title)" =~ ^VANTREL\ -\ seed\ $seed(\ -\ .*)?$ ]] || e2e_fail "the new window's title \"$(e2e_title)\" lacks the seed"
e2e_measure_picture again-second
e2e_expect_picture_shape 200
# The new world starts from a cleared screen: all its food is the seed's first
# food for two bugs (which grows no more), less what they have eaten.
e2e_world again-second 320 200
"$VANTREL_BIN/vantrel-lab" --seed $seed --adapter cga --bugs 2 --standard 1 --multiplier 1 --rate 1 --new 5 \
  --ticks 0 --png "$E2E_ART/lab-second.png" >/dev/null
read -r _ screen_only < <(e2e_py diff "$E2E_ART/lab-second.png" "$E2E_ART/again-second.ppm" FF55FF)
[ "$screen_only" -eq 0 ] || e2e_fail "$screen_only food pixels in the new world that its seed never placed"
[ "$(e2e_count again-second FF55FF)" -gt 3000 ] || e2e_fail "the new world shows too little food"
e2e_key Escape
e2e_expect_exit again 0
e2e_wait_window_gone
# The last line names the world that ran, so that it can be run again.
[ "$(e2e_last_line again)" = "seed $seed, answers 2 1 1 1 n 5" ] ||
  e2e_fail "the program's last line is \"$(e2e_last_line again)\", not the seed and the answers"

# ---- The dialog again, then Ctrl-D at its first prompt: the world that ran is
# named below the prompt, as Esc would have left it.
die_out eof 2
e2e_term_keys eof C-d
e2e_expect_exit eof 0
[ "$(e2e_last_line eof)" = "seed $seed, answers ${answers[*]}" ] ||
  e2e_fail "after Ctrl-D the last line is \"$(e2e_last_line eof)\", not the seed and the answers of the world that ran"
[ "$(e2e_screen eof | grep -v '^[[:space:]]*$' | tail -n 2 | head -n 1)" = "Initial number of bugs:" ] ||
  e2e_fail "the line does not follow the prompt Ctrl-D answered:
$(e2e_screen eof)"
