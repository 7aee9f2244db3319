#!/usr/bin/env bash
# The tree's floors: each folder includes only the floors below its own,
# vector code only in kernel files (and, in the built lab and program, wide
# registers only in kernel code).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${VANTREL_SOURCE:-$(cd "$here/../.." && pwd)}
programs=()
for name in vantrel-lab vantrel; do
  if [ -n "${VANTREL_BIN:-}" ] && [ -x "$VANTREL_BIN/$name" ]; then programs+=("$VANTREL_BIN/$name"); fi
done
exec python3 "$here/floors.py" "$source_dir" ${programs[@]+"${programs[@]}"}
