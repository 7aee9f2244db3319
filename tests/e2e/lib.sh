# Shared helpers for the end-to-end tests: the real vantrel in a tmux terminal,
# its window on a private Xvfb, keys through XTEST, screenshots read back.
# A test sources this file, calls e2e_begin NAME, and fails through e2e_fail.
# Every wait is bounded; E2E_TIMEOUT_SCALE stretches them all on a slow machine.

set -Eeuo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE=${VANTREL_SOURCE:-$(cd "$E2E_DIR/../.." && pwd)}
E2E_FONT=$E2E_SOURCE/platform/font8x8.cpp
E2E_SCALE=${E2E_TIMEOUT_SCALE:-1}
E2E_TERM_COLS=100
E2E_TERM_ROWS=50
E2E_DISPLAY=""
E2E_XVFB_PID=""
E2E_SOCKET=""
E2E_WID=""

# VGA and the other 16-colour modes: food is colour 5, bugs colour 3, text colour 15.
VGA_FOOD=AA00AA
VGA_BUG=00AAAA
VGA_TEXT=FFFFFF

e2e_log() { echo "[$E2E_NAME $(date +%T.%2N)] $*" >&2; }

# Ends the test with a message; the terminals are saved beside the screenshots.
e2e_fail() {
  trap - ERR
  echo "FAIL ($E2E_NAME): $*" >&2
  # A failure inside $(...) ends only that subshell: the test follows it.
  echo "$*" >>"$E2E_ART/failed.txt"
  e2e_save_terminals
  local pane
  for pane in "$E2E_ART"/*.pane.txt; do
    [ -e "$pane" ] || continue
    echo "--- last lines of $(basename "$pane"):" >&2
    grep -v '^$' "$pane" | tail -n 8 >&2 || true
  done
  echo "artifacts: $E2E_ART" >&2
  exit 1
}

e2e_on_error() {
  [ -e "$E2E_ART/failed.txt" ] && exit 1
  e2e_fail "command failed at line $1: $2"
}

# Seconds scaled for the machine, as a whole number.
e2e_seconds() { awk -v s="$1" -v k="$E2E_SCALE" 'BEGIN { printf "%d", s * k + 0.999 }'; }

e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "missing $tool (scripts/deps test installs it)"
  done
}

e2e_begin() {
  E2E_NAME=$1
  E2E_ART=${TEST_ARTIFACTS:-${TMPDIR:-/tmp}/vantrel-test-artifacts/e2e}/$E2E_NAME
  rm -rf "$E2E_ART"
  mkdir -p "$E2E_ART"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  trap 'e2e_on_error "$LINENO" "$BASH_COMMAND"' ERR
  [ -n "${VANTREL_BIN:-}" ] || e2e_fail "VANTREL_BIN is not set (the directory of the built programs)"
  [ -x "$VANTREL_BIN/vantrel" ] || e2e_fail "no vantrel in VANTREL_BIN=$VANTREL_BIN"
  e2e_need tmux Xvfb xdotool /usr/bin/import /usr/bin/convert /usr/bin/python3 timeout
  E2E_SOCKET=vantrel-e2e-$E2E_NAME-$$
  cat >"$E2E_ART/tmux.conf" <<EOF
set -g remain-on-exit on
set -g status off
set -g history-limit 5000
set -g default-size ${E2E_TERM_COLS}x${E2E_TERM_ROWS}
EOF
}

e2e_save_terminals() {
  [ -n "$E2E_SOCKET" ] || return 0
  local run
  for run in $(tmux -L "$E2E_SOCKET" list-sessions -F '#S' 2>/dev/null); do
    tmux -L "$E2E_SOCKET" capture-pane -p -S - -t "$run" >"$E2E_ART/$run.pane.txt" 2>/dev/null || true
  done
}

e2e_cleanup() {
  local status=$?
  trap - ERR
  e2e_save_terminals
  # Ending the terminals hangs up whatever still runs in them.
  [ -n "$E2E_SOCKET" ] && tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  [ "$status" -eq 0 ] && echo "PASS ($E2E_NAME)" >&2
  exit "$status"
}

# ---------------------------------------------------------------- X server

# A private Xvfb on the first free display, 1280x1024 unless a size is given
# ("1100x800"); sets E2E_DISPLAY (":N").
e2e_start_x() {
  local fd_file=$E2E_ART/xvfb.display size=${1:-1280x1024}
  : >"$fd_file"
  Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp -br -noreset 9>"$fd_file" \
    >"$E2E_ART/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local deadline=$((SECONDS + $(e2e_seconds 20)))
  until grep -q '^[0-9]\+$' "$fd_file" 2>/dev/null; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(tail -n 3 "$E2E_ART/xvfb.log")"
    [ $SECONDS -lt $deadline ] || e2e_fail "Xvfb gave no display number"
    sleep 0.05
  done
  E2E_DISPLAY=:$(head -n 1 "$fd_file")
  e2e_log "Xvfb on $E2E_DISPLAY"
}

e2e_x() { DISPLAY=$E2E_DISPLAY "$@"; }

# ---------------------------------------------------------------- terminal

# A display no X server answers: the program takes it for one, asks its
# dialog, and only then finds that no window can open.
E2E_UNREACHABLE_DISPLAY=:65000

# Starts vantrel in a terminal of its own named RUN. Options first:
# --no-display runs it with no display at all (DISPLAY, WAYLAND_DISPLAY and
# SDL_VIDEODRIVER unset, as they are for the window always unless it is the
# test's Xvfb); --unreachable-display with DISPLAY at a display nothing
# answers; --after TEXT prints TEXT in the terminal first, as an earlier command
# would have. Then NAME=VALUE settings for its environment, and after a -- the
# program's arguments. Its exit code lands in $E2E_ART/RUN.exit, its stderr in
# RUN.stderr.
e2e_run() {
  local run=$1
  shift
  local display=$E2E_DISPLAY before=""
  while :; do
    case ${1:-} in
      --no-display) display="" ;;
      --unreachable-display) display=$E2E_UNREACHABLE_DISPLAY ;;
      --after) before="printf '%s\\n' $(printf '%q' "$2");"; shift ;;
      *) break ;;
    esac
    shift
  done
  # The panel is left out unless a test asks for it, so that the window is the picture alone.
  local settings=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u VANTREL_ADAPTER -u VANTREL_SEED -u VANTREL_TPS
    -u VANTREL_SAVE VANTREL_PANEL=off)
  [ -n "$display" ] && settings+=("DISPLAY=$display")
  local arguments=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
      shift
      arguments=("$@")
      break
    fi
    settings+=("$1")
    shift
  done
  local program
  program=$(printf '%q ' env "${settings[@]}" "$VANTREL_BIN/vantrel" "${arguments[@]}")
  local exit_file
  exit_file=$(printf '%q' "$E2E_ART/$run.exit")
  local line="cd $(printf '%q' "$E2E_ART") && $before $program 2>$(printf '%q' "$E2E_ART/$run.stderr");"
  line+=" echo \"EXIT=\$?\" >$exit_file.tmp && mv $exit_file.tmp $exit_file;"
  # The terminal stays as the program left it until the test ends.
  line+=" exec sleep 3600"
  rm -f "$E2E_ART/$run.exit" "$E2E_ART/$run.stderr"
  tmux -L "$E2E_SOCKET" -f "$E2E_ART/tmux.conf" new-session -d -s "$run" \
    -x "$E2E_TERM_COLS" -y "$E2E_TERM_ROWS" "bash --norc --noprofile -c $(printf '%q' "$line")"
  e2e_log "started $run: ${settings[*]:14} ${arguments[*]}"
}

# Types a line of text and Enter, as a person answers a prompt.
e2e_answer() {
  tmux -L "$E2E_SOCKET" send-keys -t "$1" -l -- "$2"
  tmux -L "$E2E_SOCKET" send-keys -t "$1" Enter
}

# Presses terminal keys by tmux name (C-d, C-c, Enter).
e2e_term_keys() {
  local run=$1
  shift
  tmux -L "$E2E_SOCKET" send-keys -t "$run" "$@"
}

# What the terminal shows now, trailing blanks trimmed; with "all", its
# scrolled-off history too.
e2e_screen() {
  local history=()
  [ "${2:-}" = all ] && history=(-S -)
  tmux -L "$E2E_SOCKET" capture-pane -p -J "${history[@]}" -t "$1" | sed 's/[[:space:]]*$//'
}

# How many lines of the terminal (history included) contain TEXT.
e2e_count_lines() { e2e_screen "$1" all | grep -c -F -- "$2" || true; }

# Waits until at least N lines of the terminal contain TEXT.
e2e_wait_lines() {
  local run=$1 text=$2 n=$3 seconds=${4:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  while [ "$(e2e_count_lines "$run" "$text")" -lt "$n" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$run: waited ${seconds}s for $n line(s) with \"$text\""
    [ -e "$E2E_ART/$run.exit" ] && [ "$(e2e_count_lines "$run" "$text")" -lt "$n" ] &&
      e2e_fail "$run: ended ($(cat "$E2E_ART/$run.exit")) before $n line(s) with \"$text\""
    sleep 0.05
  done
}

# Waits until the visible terminal (not its history) shows TEXT.
e2e_wait_text() {
  local run=$1 text=$2 seconds=${3:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  until e2e_screen "$run" | grep -q -F -- "$text"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$run: waited ${seconds}s for \"$text\" on the screen"
    sleep 0.05
  done
}

# Waits for the program to end and prints its exit code.
e2e_wait_exit() {
  local run=$1 seconds=${2:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  until [ -e "$E2E_ART/$run.exit" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$run: still running after ${seconds}s"
    sleep 0.05
  done
  sed -n 's/^EXIT=//p' "$E2E_ART/$run.exit"
}

e2e_expect_exit() {
  local run=$1 want=$2 got
  got=$(e2e_wait_exit "$run" "${3:-20}")
  [ "$got" = "$want" ] || e2e_fail "$run: exit code $got, expected $want (stderr: $(cat "$E2E_ART/$run.stderr" 2>/dev/null))"
}

# Fails unless the run wrote exactly one line to stderr, and it matches PATTERN.
e2e_expect_one_error_line() {
  local run=$1 pattern=$2 file=$E2E_ART/$1.stderr
  local lines
  lines=$(wc -l <"$file")
  [ "$lines" -eq 1 ] || e2e_fail "$run: $lines lines on stderr, expected one: $(cat "$file")"
  grep -q -E -- "$pattern" "$file" || e2e_fail "$run: stderr \"$(cat "$file")\" does not match /$pattern/"
}

# Lines of the terminal (history included) that read exactly TEXT.
e2e_count_exact() { e2e_screen "$1" all | grep -c -x -F -- "$2" || true; }

# The last line of the visible terminal that is not empty.
e2e_last_line() { e2e_screen "$1" | grep -v '^[[:space:]]*$' | tail -n 1 || true; }

# Waits until the terminal's cursor line is PROMPT (its trailing blank aside):
# the program waits for an answer there.
e2e_wait_prompt() {
  local run=$1 prompt=${2% } seconds=${3:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  until [ "$(e2e_last_line "$run")" = "$prompt" ]; do
    [ -e "$E2E_ART/$run.exit" ] && e2e_fail "$run: ended ($(cat "$E2E_ART/$run.exit")) instead of asking \"$prompt\""
    [ $SECONDS -lt $deadline ] || e2e_fail "$run: waited ${seconds}s for the prompt \"$prompt\"; last line: \"$(e2e_last_line "$run")\""
    sleep 0.05
  done
}

E2E_PROMPTS=("Initial number of bugs: " "Replenish standard: " "Replenish multiplier: "
  "Replenish rate (%): " "Restart if all die out? " "Create how many new creatures? ")

# Answers the dialog's prompts in order: bugs, standard, multiplier, rate,
# restart, [new]; each answer waits for its prompt.
e2e_dialog() {
  local run=$1
  shift
  local i=0 answer
  for answer in "$@"; do
    e2e_wait_prompt "$run" "${E2E_PROMPTS[$i]}"
    e2e_answer "$run" "$answer"
    i=$((i + 1))
  done
}

# ---------------------------------------------------------------- window

# Waits for the vantrel window to be mapped and gives it the keyboard; sets
# E2E_WID and the window's place E2E_WX, E2E_WY, E2E_WW, E2E_WH.
e2e_wait_window() {
  local seconds=${1:-30}
  local found="" deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  local geometry=""
  # Asked again and again rather than with --sync: one search can end early on
  # an X error (a window going away while it looks), and that is no answer; nor
  # is a window found just as it went away (an earlier run's), whose geometry
  # can no longer be had.
  while [ -z "$geometry" ]; do
    found=$(e2e_x xdotool search --onlyvisible --name '^VANTREL' 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && geometry=$(e2e_x xdotool getwindowgeometry --shell "$found" 2>/dev/null) || geometry=""
    [ -n "$geometry" ] && break
    [ $SECONDS -lt $deadline ] || e2e_fail "no VANTREL window within ${seconds}s"
    sleep 0.1
  done
  E2E_WID=$found
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$geometry"
  E2E_WX=$X E2E_WY=$Y E2E_WW=$WIDTH E2E_WH=$HEIGHT
  # No window manager runs here: give it the focus and the pointer ourselves.
  timeout "$(e2e_seconds 10)" env DISPLAY="$E2E_DISPLAY" xdotool windowfocus --sync "$E2E_WID" ||
    e2e_fail "the window did not take the keyboard focus"
  e2e_x xdotool mousemove $((E2E_WX + E2E_WW / 2)) $((E2E_WY + E2E_WH / 2))
  e2e_log "window $E2E_WID at ${E2E_WX},${E2E_WY} ${E2E_WW}x${E2E_WH}: $(e2e_title)"
}

e2e_title() { e2e_x xdotool getwindowname "$E2E_WID" 2>/dev/null || true; }

# True while some VANTREL window exists.
e2e_window_exists() { e2e_x xdotool search --name '^VANTREL' >/dev/null 2>&1; }

e2e_wait_window_gone() {
  local seconds=${1:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  while e2e_window_exists; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the window was still open after ${seconds}s"
    sleep 0.05
  done
}

# Presses keys on the real keyboard path (XTEST), into the focused window.
e2e_key() {
  e2e_log "key $*"
  e2e_x xdotool key --delay 30 "$@"
}

# Clicks the left mouse button at X,Y of the window, as a hand on the mouse would.
e2e_click() {
  e2e_log "click at $1,$2 of the window"
  e2e_x xdotool mousemove $((E2E_WX + $1)) $((E2E_WY + $2)) click 1
}

# The control panel's controls, at their fixed places from the panel's top-left
# corner (the panel is the window's right strip, 256 pixels wide).
E2E_PANEL_WIDTH=256
declare -A E2E_PANEL=([pause]="66 20" [step]="190 20" [screenshot]="66 48" [hide]="190 48"
  [save]="66 76" [csv]="190 76" [slowest]="10 99" [watch]="66 120" [fullspeed]="190 120"
  [newworld]="66 144" [newseed]="190 144" [fit]="66 168" [charts]="190 168" [film]="66 192" [help]="190 192"
  [timeline-start]="10 388" [timeline-middle]="128 388" [minus1k]="24 408" [plus1k]="206 408"
  [rate-minus10]="125 480" [rate-plus10]="211 480" [apply]="66 500")

# Clicks a control of the panel by name (see E2E_PANEL).
e2e_panel_click() {
  local at
  read -r -a at <<<"${E2E_PANEL[$1]}"
  e2e_click $((E2E_WW - E2E_PANEL_WIDTH + at[0])) "${at[1]}"
}

# The screen coordinates of a control of the panel, for xdotool mousemove.
e2e_panel_coords() {
  local at
  read -r -a at <<<"${E2E_PANEL[$1]}"
  echo $((E2E_WX + E2E_WW - E2E_PANEL_WIDTH + at[0])) $((E2E_WY + at[1]))
}

# Text lines of the panel on shot NAME: "y text" for each, y from the panel's top.
e2e_panel_lines() {
  e2e_py lines "$E2E_ART/$1.png" $((E2E_WX + E2E_WW - E2E_PANEL_WIDTH + 8)) "$E2E_WY" 224 "$E2E_WH" "$E2E_FONT"
}

# Clicks the screenshot button of run RUN's panel, waits for the file name in
# the terminal and prints it.
e2e_panel_screenshot() {
  local run=$1 before
  before=$(e2e_count_lines "$run" "screenshot: ")
  e2e_panel_click screenshot
  e2e_wait_lines "$run" "screenshot: " $((before + 1)) 10
  e2e_screen "$run" all | sed -n 's/^screenshot: //p' | tail -n 1
}

# Closes the window as a window manager's close button would.
e2e_close_window() { /usr/bin/python3 "$E2E_DIR/screen.py" close-window "$E2E_DISPLAY" "$E2E_WID"; }

# ---------------------------------------------------------------- screenshots

e2e_py() { /usr/bin/python3 "$E2E_DIR/screen.py" "$@"; }

# Photographs the whole X screen into $E2E_ART/NAME.png.
e2e_shot() {
  /usr/bin/import -display "$E2E_DISPLAY" -window root "$E2E_ART/$1.png" ||
    e2e_fail "screenshot $1 failed"
}

# The non-black picture inside the window on shot NAME: "x y w h" in the window.
e2e_picture_rect() { e2e_py rect "$E2E_ART/$1.png" "$E2E_WX" "$E2E_WY" "$E2E_WW" "$E2E_WH"; }

# Finds the picture area from a shot of the world, whose food reaches every
# edge: waits for the first frame, then sets E2E_PX, E2E_PY (screen), E2E_PW, E2E_PH.
e2e_measure_picture() {
  local name=$1 seconds=${2:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds")))
  local rect=none
  while :; do
    e2e_shot "$name"
    rect=$(e2e_picture_rect "$name")
    [ "$rect" != none ] && break
    e2e_window_exists || e2e_fail "the window closed before it showed anything"
    [ $SECONDS -lt $deadline ] || e2e_fail "the window stayed black for ${seconds}s"
    sleep 0.1
  done
  read -r E2E_PX E2E_PY E2E_PW E2E_PH <<<"$rect"
  E2E_PX=$((E2E_WX + E2E_PX))
  E2E_PY=$((E2E_WY + E2E_PY))
  e2e_log "picture ${E2E_PW}x${E2E_PH} at ${E2E_PX},${E2E_PY}"
}

# The colours a shot is read back in: those of the world and the text on VGA;
# a test of another adapter sets its own.
E2E_PALETTE="000000 $VGA_FOOD $VGA_BUG AA0000 $VGA_TEXT"

# Samples shot NAME back into the emulated screen COLS x ROWS, every sample the
# nearest colour of E2E_PALETTE: $E2E_ART/NAME.ppm.
e2e_world() {
  # shellcheck disable=SC2086 # the palette is a list of words
  e2e_py world "$E2E_ART/$1.png" "$E2E_PX" "$E2E_PY" "$E2E_PW" "$E2E_PH" "$2" "$3" "$E2E_ART/$1.ppm" $E2E_PALETTE
}

# Shot NAME, sampled as a COLS x ROWS grid, until PREDICATE NAME succeeds.
e2e_wait_shot() {
  local name=$1 cols=$2 rows=$3 predicate=$4 what=$5 seconds=${6:-20}
  local deadline=$((SECONDS + $(e2e_seconds "$seconds"))) shots=0
  while :; do
    e2e_shot "$name"
    e2e_world "$name" "$cols" "$rows"
    shots=$((shots + 1))
    if "$predicate" "$name"; then
      e2e_log "$what: seen on shot $shots"
      return 0
    fi
    [ $SECONDS -lt $deadline ] || e2e_fail "waited ${seconds}s for $what (last shot: $E2E_ART/$name.png)"
    sleep 0.1
  done
}

# Reads the text line whose first character cell is at X,Y of grid NAME
# (at most N characters).
e2e_text() { e2e_py text "$E2E_ART/$1.ppm" "$2" "$3" "$E2E_FONT" "${@:4}"; }

# Reads many text lines of grid NAME at once: "X Y [N]" lines on stdin.
e2e_texts() { e2e_py texts "$E2E_ART/$1.ppm" "$E2E_FONT"; }

e2e_count() { e2e_py count "$E2E_ART/$1.ppm" "$2"; }

e2e_expect_text() {
  local name=$1 x=$2 y=$3 want=$4 got
  got=$(e2e_text "$name" "$x" "$y")
  [ "$got" = "$want" ] || e2e_fail "$name: text at ($x,$y) reads \"$got\", expected \"$want\""
}

# Fails unless the picture is 4:3, centred in the window, and ROWS tall at a whole scale.
e2e_expect_picture_shape() {
  local rows=$1
  [ $((E2E_PW * 3 - E2E_PH * 4)) -ge -4 ] && [ $((E2E_PW * 3 - E2E_PH * 4)) -le 4 ] ||
    e2e_fail "picture ${E2E_PW}x${E2E_PH} is not 4:3"
  [ $((E2E_PH % rows)) -eq 0 ] || e2e_fail "picture height $E2E_PH is no whole multiple of $rows rows"
  local left=$((E2E_PX - E2E_WX)) top=$((E2E_PY - E2E_WY))
  local right=$((E2E_WW - E2E_PW - left)) bottom=$((E2E_WH - E2E_PH - top))
  [ $((left - right)) -ge -1 ] && [ $((left - right)) -le 1 ] &&
    [ $((top - bottom)) -ge -1 ] && [ $((top - bottom)) -le 1 ] ||
    e2e_fail "picture is not centred: margins left $left right $right top $top bottom $bottom"
}
