#!/usr/bin/env bash
# The web edition's speed in headless chromium against the native lab, regime
# by regime (lively, heavy and fullscreen unless told), at the native default
# level, at VANTREL_CPU=sse2 and at plain (see web_speed.js). Needs a ./test
# build: its web edition, npm packages and lab.
# Usage: bench/web_speed.sh [BUILD_DIR] [ROUNDS] [REGIME...]   (9 rounds unless told)
set -euo pipefail
build=$(cd "${1:-build-test}" && pwd)
[ -f "$build/web-edition/site/vantrel.wasm" ] || { echo "web_speed.sh: no web edition in $build (run ./test)" >&2; exit 2; }
shift $(( $# < 1 ? $# : 1 ))
NODE_PATH=$build/web-node/node_modules VANTREL_WEB_SITE=$build/web-edition/site VANTREL_BIN=$build \
  TEST_ARTIFACTS=$build/test-artifacts/bench exec node "$(dirname "$0")/web_speed.js" "${1:-9}" "${@:2}"
