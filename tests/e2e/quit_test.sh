#!/usr/bin/env bash
# The other ways out besides Esc: closing the window, Ctrl-C in the window and
# Ctrl-C in the terminal all end the program with exit code 0, from the world
# and from the statistics page alike.
source "$(dirname "$0")/lib.sh"
e2e_begin quit
e2e_start_x

is_world() { [ "$(e2e_count "$1" $VGA_FOOD)" -gt 10000 ]; }
is_totals() { [ "$(e2e_text "$1" 10 10 10)" = "Total Bugs" ]; }

# How each way out is taken: a window manager's close, a key in the window, a
# key in the terminal.
quit_by() {
  case $1 in
    close) e2e_close_window ;;
    window-ctrl-c) e2e_key ctrl+c ;;
    terminal-ctrl-c) e2e_term_keys "$2" C-c ;;
  esac
}

# way|where: where is "world" or "statistics" (the totals page is up).
cases=(close\|world window-ctrl-c\|world terminal-ctrl-c\|world close\|statistics window-ctrl-c\|statistics)
for i in "${!cases[@]}"; do
  IFS='|' read -r way where <<<"${cases[$i]}"
  run=$way-$where
  e2e_run "$run" VANTREL_SEED=$((100 + i)) VANTREL_TPS=50
  e2e_dialog "$run" 20 10 5 50 n 5
  e2e_wait_window
  e2e_measure_picture "$run-0"
  e2e_wait_shot "$run-world" 640 350 is_world "the world ($run)"
  if [ "$where" = statistics ]; then
    e2e_key space
    e2e_wait_shot "$run-totals" 640 350 is_totals "the totals page ($run)"
  fi
  quit_by "$way" "$run"
  e2e_expect_exit "$run" 0
  e2e_wait_window_gone
  [ ! -s "$E2E_ART/$run.stderr" ] || e2e_fail "$run wrote to stderr: $(cat "$E2E_ART/$run.stderr")"
done
