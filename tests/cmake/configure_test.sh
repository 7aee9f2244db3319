#!/usr/bin/env bash
# The CMake configuration as a new user meets it, configured afresh in scratch
# folders: CMake's default generator runs the browser tests' npm step on a
# clean folder; without emscripten on PATH the browser tests are left out with
# one line and a skipped test, unless VANTREL_WEB_TESTS=ON asks for them; a
# build without the window program leaves out the folders of tests that drive
# it, each as one skipped test. npm is a stand-in here: the step is under test,
# not the registry.
set -euo pipefail

src=${VANTREL_SOURCE:?}
work=${TEST_ARTIFACTS:?}/configure
rm -rf "$work"
mkdir -p "$work"
passed=0 failed=0
check() { # description, then the command that must succeed
  local what=$1
  shift
  if "$@" >>"$work/checks.log" 2>&1; then
    echo "ok   $what"
    passed=$((passed + 1))
  else
    echo "FAIL $what"
    failed=$((failed + 1))
  fi
}
for tool in cmake ctest make emcmake node chromium; do
  command -v "$tool" >/dev/null || { echo "FAIL: needs $tool (scripts/deps test installs it)"; exit 1; }
done

# An npm that notes the folder it ran in and makes what npm ci would.
mkdir -p "$work/fake-npm"
cat >"$work/fake-npm/npm" <<'EOF'
#!/bin/sh
pwd >>"$(dirname "$0")/ran-in"
mkdir -p node_modules && : >node_modules/.package-lock.json
EOF
chmod +x "$work/fake-npm/npm"

# PATH as it is, less emscripten: every other program linked into one folder.
mkdir -p "$work/no-emscripten"
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  for program in "$dir"/*; do
    name=${program##*/}
    [[ $name == em* || -e $work/no-emscripten/$name || ! -x $program ]] || ln -s "$program" "$work/no-emscripten/$name"
  done
done
without_emscripten=$work/fake-npm:$work/no-emscripten

# configure NAME PATH [CMAKE ARGS...]: a fresh folder; its output in NAME.log, its status in $status.
configure() {
  local name=$1 path=$2
  shift 2
  status=0
  env -u CMAKE_GENERATOR PATH="$path" cmake -S "$src" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release "$@" \
    >"$work/$name.log" 2>&1 || status=$?
}
# Whole outputs are read before they are searched: an early exit of grep -q
# would end the command before it with SIGPIPE, a failure under pipefail.
tests_of() { ctest --test-dir "$work/$1" -N | sed -n 's/^ *Test *#[0-9]*: //p'; }
has_test() { grep -qx -- "$2" <<<"$(tests_of "$1")"; }
lacks_tests() { ! grep -q -E -- "$2" <<<"$(tests_of "$1")"; }
said_once() { [ "$(grep -c -F -- "$2" "$work/$1.log")" -eq 1 ]; }
# CMake wraps its error messages: the words are searched with the lines joined.
said_joined() { grep -q -E -- "$2" <<<"$(tr -s ' \n' '  ' <"$work/$1.log")"; }
skipped() { grep -q -E "Test +#[0-9]+: $2 .*Skipped" <<<"$(ctest --test-dir "$work/$1" -R "^$2\$")"; }

# ---- The default generator on a clean folder, everything found.
configure plain "$work/fake-npm:$PATH"
check "plain: configures with the default generator" test "$status" -eq 0
check "plain: the generator is Unix Makefiles" grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$work/plain/CMakeCache.txt"
check "plain: the browser tests are registered" has_test plain web.page_test
check "plain: no line says they are left out" lacks_tests plain '^web\.skipped$'
check "plain: the npm step builds" env PATH="$work/fake-npm:$PATH" cmake --build "$work/plain" --target web_test_packages
check "plain: npm ran in web-node/" grep -qx "$work/plain/web-node" "$work/fake-npm/ran-in"

# ---- No emscripten: left out with one line, and one skipped test, unless asked for.
configure auto "$without_emscripten"
check "auto: configures without emscripten" test "$status" -eq 0
check "auto: one line says the browser tests are left out" \
  said_once auto "-- web tests left out: no emscripten found (scripts/deps test installs them)"
check "auto: web.skipped stands for them" has_test auto web.skipped
check "auto: no browser test is registered" lacks_tests auto '^web\..*_test$'
check "auto: CTest shows web.skipped as skipped" skipped auto web.skipped
configure required "$without_emscripten" -DVANTREL_WEB_TESTS=ON
check "required: without emscripten the configure fails" test "$status" -ne 0
check "required: and says what is missing" said_joined required "VANTREL_WEB_TESTS=ON: the browser tests need .* emscripten is missing"
configure bogus "$PATH" -DVANTREL_WEB_TESTS=maybe
check "bogus: an unknown VANTREL_WEB_TESTS is refused" test "$status" -ne 0
check "bogus: naming the value" grep -q 'VANTREL_WEB_TESTS: "maybe" is not AUTO, ON or OFF' "$work/bogus.log"

# ---- Without the window program: what drives it is left out, the rest is there.
configure nowindow "$work/fake-npm:$PATH" -DVANTREL_WINDOW=OFF -DVANTREL_WEB_TESTS=OFF
check "nowindow: configures" test "$status" -eq 0
for label in e2e packaging docs; do
  check "nowindow: $label.skipped stands for the $label tests" has_test nowindow "$label.skipped"
  check "nowindow: no $label script is registered" lacks_tests nowindow "^$label\..*_test$"
  check "nowindow: one line says the $label tests are left out" \
    said_once nowindow "-- $label tests left out: vantrel is not built (VANTREL_WINDOW=OFF)"
done
check "nowindow: web.skipped for VANTREL_WEB_TESTS=OFF" has_test nowindow web.skipped
for kept in tools.sweep_test lab.progress_test lab.outputs_test snapshot.full_disk_test; do
  check "nowindow: $kept is still registered" has_test nowindow "$kept"
done

echo "$passed passed, $failed failed (logs in $work)"
((failed == 0))
