#!/usr/bin/env bash
# The set-up dialog in a real terminal: the banner, the prompts, refused answers
# asked again without a message, the restart question, and the ways out of it.
# No X server is needed: DISPLAY names one that nothing answers, so the dialog
# runs and a world that would open a window fails there.
source "$(dirname "$0")/lib.sh"
e2e_begin dialog

# ---- One dialog with every kind of refused answer, then Ctrl-D.
e2e_run main --unreachable-display VANTREL_SEED=7
e2e_wait_prompt main "Initial number of bugs: "
screen=$(e2e_screen main)
banner=$(head -n 9 <<<"$screen")
[ "$(sed -n 2p <<<"$banner")" = "VANTREL V1.0" ] || e2e_fail "the banner's second line is not VANTREL V1.0:
$banner"
# Nine banner lines: blank, title, blank, three credit lines, blank, attribution, blank.
[ "$(head -n 9 <<<"$screen" | sed 's/^..*$/x/; s/^$/-/' | tr -d '\n')" = "-x-xxx-x-" ] ||
  e2e_fail "the banner is not nine lines of the expected shape:
$banner"

# Answer, and how many times the prompt it was typed at must appear by then.
steps=(
  "Initial number of bugs: |0|2"
  "Initial number of bugs: |101|3"
  "Initial number of bugs: |-5|4"
  "Initial number of bugs: |250|5"
  "Initial number of bugs: |abc|6"
  "Initial number of bugs: |12x|7"
  "Initial number of bugs: |12 more|1"
  "Replenish standard: |1000|2"
  "Replenish standard: |100|1"
  "Replenish multiplier: |50|2"
  "Replenish multiplier: |49|1"
  "Replenish rate (%): |+1|1"
  "Restart if all die out? |n|1"
  "Create how many new creatures? |0|2"
)
for step in "${steps[@]}"; do
  IFS='|' read -r prompt answer times <<<"$step"
  e2e_wait_prompt main "$prompt"
  e2e_answer main "$answer"
  if [ "$times" -gt 1 ]; then
    e2e_wait_lines main "${prompt% }" "$times"
    e2e_wait_prompt main "$prompt"
  fi
done
# An empty line is no answer: the reader waits on, and the prompt is not repeated
# (the transcript below shows it). An accepted answer here would go on to graphics.
e2e_answer main ""
e2e_term_keys main C-d
e2e_expect_exit main 0
[ ! -s "$E2E_ART/main.stderr" ] || e2e_fail "Ctrl-D wrote to stderr: $(cat "$E2E_ART/main.stderr")"

# After the banner the terminal holds exactly the prompts and what was typed:
# a refused answer is asked again on the next line, with no message.
expected=$(cat <<'EOF'
Initial number of bugs: 0
Initial number of bugs: 101
Initial number of bugs: -5
Initial number of bugs: 250
Initial number of bugs: abc
Initial number of bugs: 12x
Initial number of bugs: 12 more
Replenish standard: 1000
Replenish standard: 100
Replenish multiplier: 50
Replenish multiplier: 49
Replenish rate (%): +1
Restart if all die out? n
Create how many new creatures? 0
Create how many new creatures?
EOF
)
actual=$(e2e_screen main | tail -n +10)
[ "$actual" = "$expected" ] || e2e_fail "the dialog's transcript differs:
$(diff <(echo "$expected") <(echo "$actual"))"

# ---- The restart answer: only its first character counts, and only Y says yes.
# A yes skips the last question and goes on to graphics, which fails here with
# no display answering; a no asks how many new creatures to create.
restart_answers=("y|yes" "Y|yes" "yes|yes" "Yonder|yes" "n|no" "N|no" " y|no" "|no" "x|no")
i=0
for case in "${restart_answers[@]}"; do
  IFS='|' read -r answer kind <<<"$case"
  e2e_run "restart$i" --unreachable-display
  i=$((i + 1))
done
i=0
for case in "${restart_answers[@]}"; do
  IFS='|' read -r answer kind <<<"$case"
  run=restart$i
  e2e_dialog "$run" 1 1 1 1 "$answer"
  if [ "$kind" = yes ]; then
    e2e_expect_exit "$run" 1
    e2e_expect_one_error_line "$run" '^vantrel: cannot start graphics mode: '
    [ "$(e2e_count_lines "$run" "Create how many new creatures?")" -eq 0 ] ||
      e2e_fail "restart answer \"$answer\" is a yes but the new-creatures question was asked"
  else
    e2e_wait_prompt "$run" "Create how many new creatures? "
    e2e_term_keys "$run" C-d
    e2e_expect_exit "$run" 0
  fi
  i=$((i + 1))
done

# ---- Ctrl-C in the terminal at a prompt ends the program as the end of input does.
e2e_run interrupt --unreachable-display
e2e_dialog interrupt 10 20
e2e_wait_prompt interrupt "Replenish multiplier: "
e2e_term_keys interrupt C-c
e2e_expect_exit interrupt 0

# ---- The dialog starts on a cleared terminal; Ctrl-D at its very first prompt.
e2e_run eof --unreachable-display --after "left over from an earlier command"
e2e_wait_prompt eof "Initial number of bugs: "
! e2e_screen eof | grep -q "left over" || e2e_fail "the terminal was not cleared for the dialog: $(e2e_screen eof)"
[ "$(e2e_screen eof | sed -n 2p)" = "VANTREL V1.0" ] || e2e_fail "the banner does not open the cleared terminal"
e2e_term_keys eof C-d
e2e_expect_exit eof 0
