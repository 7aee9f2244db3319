#!/usr/bin/env bash
# Builds the .deb from the build tree, unpacks it into a scratch root and uses
# what it installed as a person would: the lab, a sweep and a chart, the
# manual pages, the desktop entry and the icon; then asks lintian about it.
set -euo pipefail

build=${VANTREL_BUILD:?}
bin=${VANTREL_BIN:?}
out=${TEST_ARTIFACTS:?}/deb
rm -rf "$out"
mkdir -p "$out"

for tool in cpack dpkg-deb lintian man lexgrog groff desktop-file-validate file parallel; do
  command -v "$tool" >/dev/null || { echo "FAIL: needs $tool (see scripts/deps)"; exit 1; }
done

passed=0
failures=0
pass() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
check() { # description, then the command that must succeed
  local what=$1
  shift
  if "$@" >>"$out/checks.log" 2>&1; then pass "$what"; else fail "$what"; fi
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "FAIL: no project version in $build/CMakeCache.txt"; exit 1; }

# The package lands in the artifacts, so the build tree gets nothing new.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$out"/cpack/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: cpack made ${#debs[@]} .deb files"; exit 1; }
deb=${debs[0]}
pass "cpack made $(basename "$deb")"

# ---------------------------------------------------------------- control fields
field() { dpkg-deb -f "$deb" "$1"; }
has_package() { # field, package name: the name is in the field's comma list
  tr ',' '\n' <<<"$(field "$1")" | sed 's/^ *//; s/ .*//' | grep -qx "$2"
}
[[ $(field Package) == vantrel ]] && pass "Package is vantrel" || fail "Package: $(field Package)"
[[ $(field Version) == "$version-1" ]] && pass "Version is $version-1" || fail "Version: $(field Version)"
[[ $(field Section) == games ]] && pass "Section is games" || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^@]+\ \<[^@]+@[^@]+\>$ ]] && pass "Maintainer is a name and an address" ||
  fail "Maintainer: $(field Maintainer)"
for dep in libsdl2-2.0-0 libpng16-16 libstdc++6 libc6; do
  has_package Depends "$dep" && pass "Depends on $dep" || fail "Depends lacks $dep: $(field Depends)"
done
for rec in parallel python3 python3-matplotlib; do
  has_package Recommends "$rec" && pass "Recommends $rec" || fail "Recommends lacks $rec: $(field Recommends)"
done

# ---------------------------------------------------------------- contents
# Exactly these files, no more: Debian keeps a games package's programs in /usr/games.
expected="./usr/games/vantrel
./usr/games/vantrel-lab
./usr/games/vantrel-plot
./usr/games/vantrel-sweep
./usr/share/applications/vantrel.desktop
./usr/share/doc/vantrel/changelog.Debian.gz
./usr/share/doc/vantrel/copyright
./usr/share/man/man5/vantrel-world.5.gz
./usr/share/man/man6/vantrel-lab.6.gz
./usr/share/man/man6/vantrel-plot.6.gz
./usr/share/man/man6/vantrel-sweep.6.gz
./usr/share/man/man6/vantrel.6.gz
./usr/share/pixmaps/vantrel.png"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
if [[ $files == "$expected" ]]; then
  pass "the package holds the expected files"
else
  fail "the package's files differ:"
  diff <(echo "$expected") <(echo "$files") || true
fi
modes=$(dpkg-deb -c "$deb" | awk '{ print $1, $2 }' | sort -u)
[[ $(grep -cv 'root/root' <<<"$modes") -eq 0 ]] && pass "everything belongs to root" || fail "owners: $modes"

root=$out/root
dpkg -x "$deb" "$root"
games=$root/usr/games
for program in vantrel vantrel-lab; do
  description=$(file -b "$games/$program")
  [[ $description == ELF*", stripped"* ]] && pass "$program is stripped" || fail "$program: $description"
done

# ---------------------------------------------------------------- the installed programs
lab=$games/vantrel-lab
[[ $("$lab" --version) == "vantrel-lab $version" ]] && pass "installed vantrel-lab --version" ||
  fail "installed vantrel-lab --version: $("$lab" --version)"
# The stripped, installed lab runs the same world as the build's.
run=(--seed 1234 --adapter ega --ticks 300 --dump)
if cmp -s <("$lab" "${run[@]}") <("$bin/vantrel-lab" "${run[@]}"); then
  pass "installed vantrel-lab runs the same seeded world as the build's"
else
  fail "installed vantrel-lab ${run[*]} differs from the build's"
fi

# The installed program comes up, asks its dialog and ends with status 1 when
# graphics mode cannot start: it runs with its libraries and keeps its word.
# A display is named (none answers), or it would end before the dialog.
status=0
printf '5\n50\n10\n50\ny\n' | DISPLAY=:65000 VANTREL_ADAPTER=none "$games/vantrel" >"$out/vantrel.out" \
  2>"$out/vantrel.err" || status=$?
if [[ $status -eq 1 ]] && grep -q 'Initial number of bugs: ' "$out/vantrel.out" &&
  grep -q 'cannot start graphics mode' "$out/vantrel.err"; then
  pass "installed vantrel asks its dialog, then exits 1 without graphics"
else
  fail "installed vantrel with VANTREL_ADAPTER=none: status $status, $(cat "$out/vantrel.err")"
fi

# The tools find the lab beside them.
sweep_status=0
(cd "$out" && env -u VANTREL_LAB "$games/vantrel-sweep" --seeds 1-3 --ticks 50 --bugs 5,10 --jobs 2 \
  --out sweep.csv >sweep.log 2>&1) || sweep_status=$?
lines=$(wc -l <"$out/sweep.csv" 2>/dev/null || echo 0)
[[ $sweep_status -eq 0 && $lines -eq 7 ]] && pass "installed vantrel-sweep runs 6 runs with the installed lab" ||
  fail "installed vantrel-sweep: status $sweep_status, $lines lines (see $out/sweep.log)"
check "installed vantrel-plot charts the sweep" "$games/vantrel-plot" -o "$out/sweep.png" "$out/sweep.csv"
check "the chart is a PNG" grep -q 'PNG image data' <(file -b "$out/sweep.png")

# ---------------------------------------------------------------- manual pages
# The programs' pages, and the world file's format in section 5.
for page in "$root"/usr/share/man/man6/*.6.gz "$root"/usr/share/man/man5/*.5.gz; do
  file=$(basename "$page" .gz)
  name=${file%.*}
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$out/$name.txt") || true
  if [[ -z $warnings && -s $out/$name.txt ]]; then pass "man -l $file.gz renders without warnings"; else
    fail "man -l $file.gz: ${warnings:-no output}"
  fi
  # groff's every warning, stricter than man's choice of them.
  strict=$(zcat "$page" | groff -man -ww -z 2>&1) || true
  [[ -z $strict ]] && pass "groff -ww finds nothing in $file.gz" || fail "groff -ww $file.gz: $strict"
  # The NAME line is what apropos and whatis show.
  check "$file.gz has a whatis entry" grep -q "\"$name - " <(lexgrog "$page")
  check "$file.gz carries version $version" grep -q "vantrel $version" "$out/$name.txt"
  [[ $file == *.5 || -e $games/$name ]] && pass "$file.gz documents an installed program or a file" ||
    fail "$file.gz: no $name"
done
for program in "$games"/*; do
  name=$(basename "$program")
  [[ -e $root/usr/share/man/man6/$name.6.gz ]] && pass "$name has a manual page" || fail "$name has no page"
done

# ---------------------------------------------------------------- desktop entry and icon
desktop=$root/usr/share/applications/vantrel.desktop
check "desktop-file-validate vantrel.desktop" desktop-file-validate "$desktop"
for line in Exec=vantrel Terminal=true Icon=vantrel 'Categories=Game;Simulation;'; do
  check "the desktop entry has $line" grep -qx "$line" "$desktop"
done
icon=$(file -b "$root/usr/share/pixmaps/vantrel.png")
[[ $icon == "PNG image data, 320 x 200,"* ]] && pass "the icon is a 320x200 PNG" || fail "the icon: $icon"

# ---------------------------------------------------------------- lintian
lintian --tag-display-limit 0 "$deb" >"$out/lintian.txt" 2>&1 || true
if grep -q '^E:' "$out/lintian.txt"; then
  fail "lintian reports errors:"
  grep '^E:' "$out/lintian.txt"
else
  pass "lintian reports no errors ($(grep -c '^W:' "$out/lintian.txt" || true) warnings)"
fi
grep '^W:' "$out/lintian.txt" || true

echo "$passed passed, $failures failed"
((failures == 0))
