#!/usr/bin/env bash
# An X error for an event sent to a window already destroyed that arrives only
# as SDL closes its connections at the program's end (SDL's own wake-up events
# can) leaves the exit code at 0.
source "$(dirname "$0")/lib.sh"
e2e_begin x11_errors
e2e_start_x

probe=${VANTREL_BUILD:-}/tests/x11_error_probe
[ -x "$probe" ] || e2e_fail "no x11_error_probe in VANTREL_BUILD=${VANTREL_BUILD:-}"
status=0
e2e_x timeout "$(e2e_seconds 30)" "$probe" 2>"$E2E_ART/probe.stderr" || status=$?
[ "$status" -eq 0 ] || e2e_fail "the probe ended with exit code $status: $(cat "$E2E_ART/probe.stderr")"
