#!/usr/bin/env bash
# The tree's floors: each folder includes only the floors below its own,
# vector code only in kernel files (and, in the built lab, wide registers only
# in kernel code).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${VANTREL_SOURCE:-$(cd "$here/../.." && pwd)}
lab=${VANTREL_BIN:+$VANTREL_BIN/vantrel-lab}
if [ -n "$lab" ] && [ ! -x "$lab" ]; then lab=""; fi
exec python3 "$here/floors.py" "$source_dir" ${lab:+"$lab"}
