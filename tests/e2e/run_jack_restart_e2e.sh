#!/usr/bin/env bash
# End-to-end test of a JACK server that stops under the running program and comes back: the
# needles fall to rest within a second, one line says that the device stopped and how to reopen
# it, and once the server is back the program reopens the device by itself (its ports return,
# a tone moves the needles again, the dual view is still on). Starts and stops everything it
# needs by PID.
#   with_xvfb.sh run_jack_restart_e2e.sh QARN E2E_TOOL SHOT_CHECK TONE OUTPUT_DIR
# Exit 77 (skipped) when the JACK or X tools are not installed.
set -euo pipefail

app="$1"
tool="$2"
check="$3"
tone="$4"
outdir="$5"

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_common.sh
source "$here/e2e_common.sh"
require_tools flock jackd jack_lsp jack_connect xdotool /usr/bin/compare

# JACK names a client's socket after the client and the user, not the server: one "QARN" at a
# time on this machine.
exec 9> /tmp/qarn-e2e.lock
flock -w 300 9 || { echo "FAIL: another end-to-end run holds /tmp/qarn-e2e.lock"; exit 1; }

mkdir -p "$outdir"
work="$(mktemp -d /tmp/qarn-jack-restart.XXXXXX)"
trap cleanup EXIT

display="${DISPLAY:-}"
[ -n "$display" ] || fail "no DISPLAY; run this under tests/e2e/with_xvfb.sh"

use_own_jack_server
use_private_home

start_jack_server
jack_pid="${pids[-1]}"

# A sine at CalVU: both VU needles stand on "0".
tone_pid=""
start_tone() {
  "$tone" --dbfs -18 --name tone > "$work/tone.log" 2>&1 9>&- &
  tone_pid=$!
  pids+=("$tone_pid")
  wait_for 100 have_ports tone:out_1 tone:out_2 || fail "the tone did not start"
}
connect_tone() {
  connect_ports tone:out_1 QARN:in_1 || fail "$1: connect the tone"
  connect_ports tone:out_2 QARN:in_2 || fail "$1: connect the tone"
}
start_tone

words=(type=0 skin=0 size=2 ShowDualMeters=1 ShowInstanceLabel=0 ShowHoldNeedle=0 ShowMeterValues=0)
"$tool" set "$settings" filterState "$("$tool" view-state "${words[@]}")"
"$tool" set "$settings" audioSetup \
  '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="48000"/>'
"$tool" set "$settings" shouldMuteInput 0
"$tool" set "$settings" windowX 0
"$tool" set "$settings" windowY 0

DISPLAY="$display" "$app" > "$work/app.log" 2>&1 9>&- &
app_pid=$!
pids+=("$app_pid")
wait_quit_handler "$app_pid" || fail "the program did not start"
wait_for 200 have_ports QARN:in_1 QARN:in_2 || fail "the program's JACK ports did not appear"
window=""
find_window() {
  window="$(xdotool search --onlyvisible --pid "$app_pid" --name '^QARN$' 2> /dev/null | head -n 1)"
  [ -n "$window" ]
}
wait_for 100 find_window || fail "no window"

# settled SHOT: a screenshot once two grabs 150 ms apart agree.
settled() {
  local rc=0
  "$check" capture "$window" "$outdir/$1" settle=6000 >> "$work/capture.log" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || [ "$rc" -eq 3 ] || fail "screenshot $1 failed"
}
# Pixels of SHOT that differ from the silent screenshot (beyond the fuzz of anti-aliasing);
# compare's status says only whether any do.
differing() {
  { /usr/bin/compare -metric AE -fuzz 10% "$outdir/jack-restart-silent.png" "$outdir/$1" null: 2>&1 || true; } \
    | awk '{ print int($1) }'
}
resting_pixels=40

wait_for 150 sh -c "'$check' capture '$window' '$work/view.png' && '$check' has-meters '$work/view.png' ${words[*]}" \
  || fail "the window did not show the meters"
settled jack-restart-silent.png
connect_tone "before"
settled jack-restart-tone.png
"$check" needle "$outdir/jack-restart-silent.png" "$outdir/jack-restart-tone.png" tick=0 "${words[@]}" \
  > "$work/needle-before.txt" 2>&1 || { cat "$work/needle-before.txt"; fail "the tone did not bring the needles to 0 VU"; }
echo "with the tone: $(differing jack-restart-tone.png) pixels differ from the silent window"

# The server stops under the running program (the tone's client goes with it).
stop_pid "$tone_pid"
forget_pid "$tone_pid"
stop_pid "$jack_pid"
forget_pid "$jack_pid"
sleep 1
"$check" capture "$window" "$outdir/jack-restart-stopped.png" >> "$work/capture.log" 2>&1 || fail "screenshot failed"
kill -0 "$app_pid" 2> /dev/null || fail "the program ended with the server"
moved="$(differing jack-restart-stopped.png)"
[ "$moved" -le "$resting_pixels" ] \
  || fail "1 s after the server stopped the needles do not rest: $moved pixels differ from the silent window"
echo "1 s after the server stopped: $moved pixels differ from the silent window"
line='QARN: the audio device "system" (JACK) stopped; QARN reopens it when it is back, or choose one under Options > "Audio/MIDI Settings..."'
[ "$(grep -cxF "$line" "$work/app.log")" -eq 1 ] || fail "no single line that the device stopped"

# Back: the program reopens the device by itself.
start_jack_server
jack_pid="${pids[-1]}"
wait_for 100 have_ports QARN:in_1 QARN:in_2 QARN:out_1 QARN:out_2 || fail "the program did not reopen the device within 10 s"
wait_for 30 grep -qxF 'QARN: the audio device "system" (JACK) is open again' "$work/app.log" \
  || fail "no line that the device is open again"
start_tone
connect_tone "after"
settled jack-restart-again.png
"$check" needle "$outdir/jack-restart-silent.png" "$outdir/jack-restart-again.png" tick=0 "${words[@]}" \
  > "$work/needle-after.txt" 2>&1 || { cat "$work/needle-after.txt"; fail "after the reopen the tone does not bring both needles to 0 VU"; }

kill -TERM "$app_pid"
wait_for 50 sh -c "! kill -0 $app_pid" || fail "the program did not end within 5 s of SIGTERM"
rc=0
wait "$app_pid" || rc=$?
forget_pid "$app_pid"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
# JUCE's JACK device asserts that a server never goes away (juce_linux_JackAudio.cpp): that one
# is expected here; a channel-layout assertion is not.
grep -q 'Assertion failure in juce_AudioProcessor.cpp' "$work/app.log" && fail "channel-layout assertion in the program's output"
[ "$(grep -c '^QARN:' "$work/app.log")" -eq 2 ] || fail "other lines than the two about the device"
cp "$work/app.log" "$outdir/jack-restart-app.log"
echo "PASS"
