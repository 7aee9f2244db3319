#!/usr/bin/env bash
# The floors check fails on includes that break the floors, made in a copy.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${VANTREL_SOURCE:-$(cd "$here/../.." && pwd)}
exec python3 "$here/floor_mutations.py" "$source_dir"
