#!/usr/bin/env bash
# The panel's charts, inspector, messages, Help, Follow and Record film, read
# back from screenshots as a person would read them: on a world loaded past
# ten million ticks the charts' marks are round and apart (the turns' axis
# reads 0.0, 0.5 and 1.0); the inspector names the genes and turns as the
# charts do and says when its bug was picked; a message gives the whole path
# of the file it names; Help tells the rules, this adapter's colours and the
# keys; a zoomed view follows the inspected bug; Record film writes numbered
# PNG frames (no ffmpeg) with the line that makes the film, or pipes the frames
# to ffmpeg, every emulated pixel kept sharp.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_views
e2e_start_x

lab=$VANTREL_BIN/vantrel-lab
flags=(--seed 3 --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20)
late=$E2E_ART/late.world
"$lab" "${flags[@]}" --ticks 12000000 --save "$late" --quiet
tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\.png$/\1/p' <<<"$1"; }
# The panel's text lines of shot NAME, those that start further in too, without their places.
lines_of() {
  e2e_py rows "$E2E_ART/$1.png" $((E2E_WX + E2E_WW - E2E_PANEL_WIDTH + 8)) "$E2E_WY" 224 "$E2E_WH" "$E2E_FONT" |
    cut -d' ' -f2-
}
mark='-?[0-9]+(\.[0-9]+)?[kMG]?'
# The rows of the panel that hold tick marks alone: three or more marks apart.
mark_rows() { sed 's/^ *//' | grep -E "^$mark( +$mark){2,}$" || true; }

# ---- A world past ten million ticks, watched, held after a few seconds.
mkdir -p "$E2E_ART/nobin"
e2e_run world VANTREL_PANEL=on VANTREL_TPS=300 "PATH=$E2E_ART/nobin" -- --load "$late"
e2e_wait_window
sleep 5
e2e_panel_click pause
sleep 0.5
e2e_shot held
lines_of held >"$E2E_ART/held.txt"
tick=$(sed -n 's/^Tick  *\([0-9,]*\)$/\1/p' "$E2E_ART/held.txt" | tr -d ,)
[ -n "$tick" ] || e2e_fail "no tick in the readouts: $(paste -s -d'|' "$E2E_ART/held.txt")"
e2e_log "held at tick $tick"
# The charts, below the branches, the run to a tick and the New world form: the panel scrolled to them.
read -r px py < <(e2e_panel_coords timeline-middle)
e2e_x xdotool mousemove "$px" "$py"
for _ in 1 2 3; do e2e_x xdotool click 5; sleep 0.05; done
sleep 0.5
e2e_shot charts
lines_of charts >"$E2E_ART/charts.txt"
for _ in 1 2 3; do e2e_x xdotool click 4; sleep 0.05; done
mark_rows <"$E2E_ART/charts.txt" >"$E2E_ART/marks.txt"
[ "$(wc -l <"$E2E_ART/marks.txt")" -ge 2 ] || e2e_fail "no rows of tick marks under the charts: $(paste -s -d'|' "$E2E_ART/charts.txt")"
while read -r -a marks; do
  [ "$(printf '%s\n' "${marks[@]}" | sort -u | wc -l)" -eq "${#marks[@]}" ] || e2e_fail "two marks alike: ${marks[*]}"
done <"$E2E_ART/marks.txt"
# The recent stretch, some 1,500 ticks past the loaded tick: its marks read apart.
grep -qE "^12000k +12001k +12002k$" "$E2E_ART/marks.txt" ||
  e2e_fail "the recent chart's ticks do not read 12000k 12001k 12002k: $(paste -s -d'|' "$E2E_ART/marks.txt")"

# ---- The turns' axis, further down the panel: 1.0, 0.5 and 0.0, never 1, 0, 0.
read -r px py < <(e2e_panel_coords timeline-middle)
e2e_x xdotool mousemove "$px" "$py"
for _ in $(seq 12); do e2e_x xdotool click 5; sleep 0.05; done
sleep 0.5
e2e_shot turns
lines_of turns >"$E2E_ART/turns.txt"
for value in 1.0 0.5 0.0; do
  grep -qE "^ *$value" "$E2E_ART/turns.txt" || e2e_fail "the turns' axis has no mark $value: $(paste -s -d'|' "$E2E_ART/turns.txt")"
done
for _ in $(seq 12); do e2e_x xdotool click 4; sleep 0.05; done

# ---- A click on a bug: the inspector names its genes and turns as the charts do.
"$lab" --load "$late" --ticks $((tick - 12000000)) --dump >"$E2E_ART/held.dump"
read -r slot x y g1 g2 g3 g4 g5 g6 < <(awk '
  $1 == "bug" { n++; s[n] = $2; x[n] = $3; y[n] = $4; g[n] = $6 " " $7 " " $8 " " $9 " " $10 " " $11 }
  END { for (i = 1; i <= n; i++) { alone = 1
          for (j = 1; j <= n; j++) if (j != i && (x[i]-x[j])^2 <= 25 && (y[i]-y[j])^2 <= 25) alone = 0
          if (alone && x[i] > 160 && x[i] < 480 && y[i] > 90 && y[i] < 260) { print s[i], x[i], y[i], g[i]; exit } } }' \
  "$E2E_ART/held.dump")
[ -n "$slot" ] || e2e_fail "no bug stands alone near the middle at tick $tick"
e2e_click $(((2 * x + 1) * 933 / 1280)) $((2 * y + 1))
picked=$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$tick")
want=("Slot $slot" "Picked at tick $picked" "Turns, the chance of each:")
deadline=$((SECONDS + $(e2e_seconds 10)))
while :; do
  e2e_shot inspected
  lines_of inspected >"$E2E_ART/inspected.txt"
  missing=0
  for line in "${want[@]}"; do grep -qxF -- "$line" "$E2E_ART/inspected.txt" || missing=1; done
  [ $missing -eq 0 ] && break
  [ $SECONDS -lt $deadline ] || e2e_fail "the inspector does not say when slot $slot was picked: $(paste -s -d'|' "$E2E_ART/inspected.txt")"
  sleep 0.2
done
grep -qE "^Genes +g1 $g1 +g2 $g2 +g3 $g3$" "$E2E_ART/inspected.txt" &&
  grep -qE "^ +g4 $g4 +g5 $g5 +g6 $g6$" "$E2E_ART/inspected.txt" ||
  e2e_fail "the inspector's genes are not named g1..g6 with the lab's $g1 $g2 $g3 $g4 $g5 $g6: $(grep -E 'g[14]' "$E2E_ART/inspected.txt" | paste -s -d'|')"
grep -qE "^ahead +[01]\.[0-9]{2} +back +[01]\.[0-9]{2}$" "$E2E_ART/inspected.txt" &&
  grep -qE "^60 left +[01]\.[0-9]{2} +60 right +[01]\.[0-9]{2}$" "$E2E_ART/inspected.txt" &&
  grep -qE "^120 left +[01]\.[0-9]{2} +120 right +[01]\.[0-9]{2}$" "$E2E_ART/inspected.txt" ||
  e2e_fail "the inspector's turns are not named as the charts name them: $(paste -s -d'|' "$E2E_ART/inspected.txt")"
! grep -q "since" "$E2E_ART/inspected.txt" || e2e_fail "the inspector still says \"since\""

# ---- Save world: the message over the panel's foot names the whole path.
e2e_panel_click save
e2e_wait_lines world "world saved: " 1 10
saved=$(e2e_screen world all | sed -n 's/^world saved: //p' | tail -n 1)
deadline=$((SECONDS + $(e2e_seconds 5)))
while :; do
  e2e_shot message
  said=$(lines_of message | tr -d '[:space:]')
  [[ "$said" == *"saved$E2E_ART/$saved"* ]] && break
  [ $SECONDS -lt $deadline ] || e2e_fail "the message does not give the whole path $E2E_ART/$saved: $(lines_of message | tail -n 6 | paste -s -d'|')"
  sleep 0.2
done

# ---- Help: the rules, this adapter's colours and the keys, in place of the readouts.
e2e_panel_click help
sleep 0.5
e2e_shot help
lines_of help >"$E2E_ART/help.txt"
for line in "The world" "Every tick each bug keeps" "This adapter (vga):" "Keys and the pointer" \
  "Esc ends the program; any"; do
  grep -qF -- "$line" "$E2E_ART/help.txt" || e2e_fail "Help lacks \"$line\": $(paste -s -d'|' "$E2E_ART/help.txt")"
done
! grep -q "^Tick " "$E2E_ART/help.txt" || e2e_fail "the readouts stayed beside the help"
# The bacteria's and the bugs' swatches in the adapter's own colours.
/usr/bin/convert "$E2E_ART/help.png" -crop "$E2E_PANEL_WIDTH"x"$E2E_WH"+$((E2E_WX + E2E_WW - E2E_PANEL_WIDTH))+"$E2E_WY" \
  +repage "$E2E_ART/help-panel.png"
for colour in $VGA_FOOD $VGA_BUG; do
  [ "$(e2e_py count "$E2E_ART/help-panel.png" "$colour")" -ge 64 ] || e2e_fail "Help shows no swatch of $colour"
done
e2e_panel_click help

# ---- Follow: zoomed in on the inspected bug, the world let go at 300 ticks/s
# for two seconds, some 600 steps: its outline stays in the view (whose
# middle half it keeps to, but where the view meets the world's edge).
e2e_x xdotool mousemove $((E2E_WX + (2 * x + 1) * 933 / 1280)) $((E2E_WY + 2 * y + 1)) click 4 click 4 click 4 click 4
e2e_panel_click pause
for k in 1 2 3 4; do
  sleep 0.5
  e2e_shot follow-$k
  /usr/bin/convert "$E2E_ART/follow-$k.png" -crop "933x700+$E2E_WX+$E2E_WY" +repage "$E2E_ART/follow-$k-picture.png"
  read -r x0 _ < <(e2e_py bbox "$E2E_ART/follow-$k-picture.png" FFFFFF)
  if [ "$x0" = none ]; then
    lines_of "follow-$k" | grep -q "^Died at tick" && break
    e2e_fail "the followed bug left the zoomed view (shot follow-$k)"
  fi
done
[ "$(e2e_py changed "$E2E_ART/follow-1-picture.png" "$E2E_ART/follow-4-picture.png")" -gt 0 ] ||
  e2e_fail "the zoomed view stood still"
e2e_panel_click pause
e2e_panel_click fit

# ---- Record film with no ffmpeg: numbered PNG frames of the held world, and the line that makes the film.
shot=$(e2e_panel_screenshot world)
tick=$(tick_of "$shot")
e2e_panel_click film
e2e_wait_lines world "film: recording frames into " 1 10
sleep 2
e2e_panel_click film
e2e_wait_lines world "film frames written: " 1 10
frames=$(e2e_screen world all | sed -n 's/^film frames written: \([0-9]*\) frames.*/\1/p' | tail -n 1)
folder=$E2E_ART/vantrel-seed3-tick$tick-film
[ -n "$frames" ] && [ "$frames" -ge 40 ] && [ "$frames" -le 80 ] || e2e_fail "a film of 2 s has \"$frames\" frames"
[ "$(find "$folder" -name 'frame-*.png' | wc -l)" -eq "$frames" ] || e2e_fail "$folder holds no $frames frames"
[ -f "$folder/frame-000000.png" ] && [ -f "$folder/$(printf 'frame-%06d.png' $((frames - 1)))" ] ||
  e2e_fail "the frames are not numbered from 0 to $((frames - 1))"
"$lab" --load "$late" --ticks $((tick - 12000000)) --png "$E2E_ART/lab-film.png"
for frame in frame-000000.png "$(printf 'frame-%06d.png' $((frames - 1)))"; do
  [ "$(e2e_py changed "$folder/$frame" "$E2E_ART/lab-film.png")" -eq 0 ] || e2e_fail "$frame is not the held world's page"
done
line="make the film with: ffmpeg -framerate 25 -i $folder/frame-%06d.png -vf scale=iw*2:ih*2:flags=neighbor,setsar=35/48 -c:v libx264 -pix_fmt yuv420p $folder.mp4"
e2e_screen world all | grep -qF -- "$line" || e2e_fail "no line to make the film: $(e2e_screen world all | grep 'film frames' | tail -n 1)"
e2e_key Escape
e2e_expect_exit world 0

# ---- Record film through ffmpeg (one that keeps what it is given): the
# frames at the mode's own size, enlarged by whole factors, shown at 4:3.
mkdir -p "$E2E_ART/fakebin"
cat >"$E2E_ART/fakebin/ffmpeg" <<'EOF'
#!/bin/sh
for last; do :; done
printf '%s\n' "$@" >"$last.args"
exec /bin/cat >"$last.raw"
EOF
chmod +x "$E2E_ART/fakebin/ffmpeg"
e2e_run piped VANTREL_PANEL=on VANTREL_TPS=300 "PATH=$E2E_ART/fakebin" -- --load "$late"
e2e_wait_window
e2e_panel_click pause
shot=$(e2e_panel_screenshot piped)
tick=$(tick_of "$shot")
e2e_panel_click film
e2e_wait_lines piped "film: recording " 1 10
sleep 2
e2e_panel_click film
e2e_wait_lines piped "film written: " 1 10
film=$E2E_ART/vantrel-seed3-tick$tick.mp4
frames=$(e2e_screen piped all | sed -n 's/^film written: .* (\([0-9]*\) frames.*/\1/p' | tail -n 1)
[ "$(paste -s -d' ' "$film.args")" = "-hide_banner -loglevel error -nostats -f rawvideo -pix_fmt rgb24 -video_size 640x350 -framerate 25 -i - -vf scale=iw*2:ih*2:flags=neighbor,setsar=35/48 -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -movflags +frag_keyframe+empty_moov -n $film" ] ||
  e2e_fail "ffmpeg was asked: $(paste -s -d' ' "$film.args")"
[ -n "$frames" ] && [ "$(stat -c %s "$film.raw")" -eq $((frames * 640 * 350 * 3)) ] ||
  e2e_fail "ffmpeg was given $(stat -c %s "$film.raw") bytes for \"$frames\" frames"
head -c $((640 * 350 * 3)) "$film.raw" | /usr/bin/convert -size 640x350 -depth 8 rgb:- "$E2E_ART/piped-0.png"
"$lab" --load "$late" --ticks $((tick - 12000000)) --png "$E2E_ART/lab-piped.png"
[ "$(e2e_py changed "$E2E_ART/piped-0.png" "$E2E_ART/lab-piped.png")" -eq 0 ] || e2e_fail "the film's first frame is not the held world's page"
e2e_key Escape
e2e_expect_exit piped 0
