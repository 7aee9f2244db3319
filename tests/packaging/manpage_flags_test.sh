#!/usr/bin/env bash
# Every flag that a program's --help lists has an entry in its manual page,
# and every flag entry in the page is one that --help lists.
set -euo pipefail

src=${VANTREL_SOURCE:?}
bin=${VANTREL_BIN:?}

# Each program, run from the build and the source tree as installed it would be;
# its page is man/NAME.6.
programs=(vantrel vantrel-lab vantrel-sweep vantrel-plot)

help_of() {
  case $1 in
    vantrel) "$bin/vantrel" --help ;;
    vantrel-lab) "$bin/vantrel-lab" --help ;;
    vantrel-sweep) python3 "$src/tools/sweep" --help ;;
    vantrel-plot) python3 "$src/tools/plot" --help ;;
  esac
}

# The flags of the help's option list: lines that start, after blanks, with a
# flag ("  --seed S", "  -o FILE, --output FILE"). Flags met in running text
# (another program's, or a note) are not entries.
help_flags() {
  grep -oE '^[[:space:]]+(-[[:alnum:]]( [^,]+)?, )?--[[:alnum:]][[:alnum:]-]*' |
    grep -oE -- '--[[:alnum:]][[:alnum:]-]*$' | sort -u
}

# The flags of the page's entries: the tag lines after .TP that start with a
# flag (".BI \-\-seed S", ".BR \-o ... \-\-output ..."), read as the roff
# source spells them.
page_flags() {
  awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' "$1" |
    grep -E '^(\.[A-Z]+ +)?(\\f[BI])?\\-' |
    grep -oE '\\-\\-[[:alnum:]]+(\\-[[:alnum:]]+)*' | sed 's/\\-/-/g' | sort -u
}

failures=0
passed=0
for name in "${programs[@]}"; do
  page=$src/man/$name.6
  help=$(help_of "$name") || { echo "FAIL $name: --help exited $?"; failures=$((failures + 1)); continue; }
  from_help=$(help_flags <<<"$help")
  from_page=$(page_flags "$page")
  if [[ -z $from_help ]]; then
    echo "FAIL $name: no flags found in --help"
    failures=$((failures + 1))
    continue
  fi
  missing_in_page=$(comm -23 <(echo "$from_help") <(echo "$from_page"))
  missing_in_help=$(comm -13 <(echo "$from_help") <(echo "$from_page"))
  if [[ -n $missing_in_page || -n $missing_in_help ]]; then
    [[ -z $missing_in_page ]] || echo "FAIL $name: in --help but not in $page:" $missing_in_page
    [[ -z $missing_in_help ]] || echo "FAIL $name: in $page but not in --help:" $missing_in_help
    failures=$((failures + 1))
  else
    echo "ok   $name: $(wc -l <<<"$from_help") flags agree"
    passed=$((passed + 1))
  fi
done
echo "$passed passed, $failures failed"
((failures == 0))
