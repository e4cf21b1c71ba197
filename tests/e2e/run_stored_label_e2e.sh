#!/usr/bin/env bash
# The stand-alone program on a real display server, started with a stored state whose label is
# hard to read back beside skin 5, size 2 and TRIM LEFT +6 dB: after a start and SIGTERM the
# settings file still holds all four, and the program has moved nothing aside. No audio server is
# needed (the program runs silent). The label:
#   number-like  "1e5000 take", which starts like a number JUCE cannot read safely: kept as it is;
#   long         "a = 'b' " 1,300 times: cut to the 256 characters a state holds.
#   with_xvfb.sh run_stored_label_e2e.sh QARN_BINARY E2E_TOOL [number-like|long]
set -euo pipefail

app="$1"
tool="$2"
kind="${3:-number-like}"
case "$kind" in
  number-like) label="1e5000 take" kept_label="$label" ;;
  long)
    label="$(printf "a = 'b' %.0s" $(seq 1300))"
    kept_label="${label:0:256}"
    ;;
  *) echo "FAIL: unknown label kind $kind"; exit 1 ;;
esac

# shellcheck source=e2e_common.sh
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh"

display="${DISPLAY:-}"
[ -n "$display" ] || { echo "FAIL: no DISPLAY; run this under tests/e2e/with_xvfb.sh"; exit 1; }

work="$(mktemp -d /tmp/qarn-stored-label.XXXXXX)"
trap cleanup EXIT

use_private_home
export JACK_NO_START_SERVER=1
view() { printf 'skin=5\nsize=2\nlabel=%s\ntrimL=6.0' "$1"; }
expected="$(view "$kept_label")"
state="$("$tool" view-state skin=5 size=2 "label=$label" trimL=6)" || fail "could not make the state"
[ "$("$tool" view-of "$state")" = "$expected" ] || fail "the tool does not read its own state back"
"$tool" set "$settings" filterState "$state"
"$tool" set "$settings" shouldMuteInput 0

DISPLAY="$display" "$app" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_quit_handler "$app_pid" || fail "the program did not start"
sleep 3 # the window is up and the stored state read

quit_cleanly "$app_pid"

! ls "$HOME/.QARN" | grep -q unreadable || fail "the settings file was moved aside: $(ls "$HOME/.QARN")"
kept="$("$tool" get "$settings" filterState)" || fail "no state in the settings file"
got="$("$tool" view-of "$kept")"
[ "$got" = "$expected" ] || fail "the stored state after start and quit: $(echo $got), expected $(echo $expected)"
echo "PASS"
