#!/usr/bin/env bash
# End-to-end test of the stand-alone program on a real display server and a real audio server
# (JACK, dummy backend). Starts and stops everything it needs by PID.
#   with_xvfb.sh run_e2e.sh QARN_BINARY E2E_TOOL OUTPUT_DIR
# Exit 77 (skipped) when the JACK tools are not installed.
set -euo pipefail

app="$1"
tool="$2"
outdir="$3"

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_common.sh
source "$here/e2e_common.sh"
require_tools flock jackd jack_lsp jack_connect jack_disconnect jack_rec jack_simple_client

# JACK names a client's socket after the client and the user, not the server: two of these
# runs at once (say, two builds on one machine) would trip over each other's "QARN" client.
exec 9> /tmp/qarn-e2e.lock
flock -w 150 9 || { echo "FAIL: another end-to-end run holds /tmp/qarn-e2e.lock"; exit 1; }

mkdir -p "$outdir"
work="$(mktemp -d /tmp/qarn-e2e.XXXXXX)"
trap cleanup EXIT

# ---- display: given by with_xvfb.sh
display="${DISPLAY:-}"
[ -n "$display" ] || fail "no DISPLAY; run this under tests/e2e/with_xvfb.sh"

# ---- audio: a JACK server of our own, under its own name (not started yet)
use_own_jack_server

start_app() {
  DISPLAY="$display" "$app" > "$work/app-$1.log" 2>&1 9>&- &
  app_pid=$!
  pids+=("$app_pid")
  wait_quit_handler "$app_pid" || fail "run $1: the program did not start"
  wait_for 200 have_ports QARN:in_1 QARN:in_2 QARN:out_1 QARN:out_2 \
    || fail "run $1: the program's JACK ports did not appear"
  # Replace the automatic connections to the (silent) system capture by the test signal.
  connect_ports "$source_client:output1" QARN:in_1 || fail "run $1: connect input 1"
  connect_ports "$source_client:output2" QARN:in_2 || fail "run $1: connect input 2"
  timeout 10 jack_disconnect system:capture_1 QARN:in_1 2> /dev/null || true
  timeout 10 jack_disconnect system:capture_2 QARN:in_2 2> /dev/null || true
  sleep 0.3
}

# A second recording when the first does not match: on a loaded machine the dummy backend can drop
# a cycle (an xrun), which puts a block of silence into one side of the recording.
record_and_compare() {
  local run="$1" gain_l="$2" gain_r="$3" attempt
  for attempt in 1 2; do
    timeout 30 jack_rec -f "$work/rec-$run.wav" -d 1 -b 32 \
      "$source_client:output1" "$source_client:output2" QARN:out_1 QARN:out_2 > "$work/rec-$run.log" 2>&1 \
      || fail "run $run: jack_rec failed"
    "$tool" compare "$work/rec-$run.wav" "$gain_l" "$gain_r" && return 0
    echo "run $run: recording $attempt does not match"
  done
  fail "run $run: output is not input x ($gain_l, $gain_r)"
}

stop_app() {
  local run="$1" signal="${2:-TERM}"
  kill -"$signal" "$app_pid"
  wait_for 50 sh -c "! kill -0 $app_pid" || fail "run $run: the program did not end within 5 s of SIG$signal"
  local rc=0
  wait "$app_pid" || rc=$?
  forget_pid "$app_pid"
  [ "$rc" -eq 0 ] || fail "run $run: the program ended with $rc"
  local keys
  keys="$("$tool" keys "$settings")"
  for key in windowX windowY isAlwaysOnTop filterState audioSetup shouldMuteInput; do
    grep -qx "$key" <<< "$keys" || fail "run $run: the settings file lacks $key"
  done
}

expect_key() {
  local key="$1" expected="$2" actual
  actual="$("$tool" get "$settings" "$key")"
  [ "$actual" = "$expected" ] || fail "$key is '$actual', expected '$expected'"
}

screenshot() {
  /usr/bin/import -display "$display" -window root "$outdir/$1" 2> "$work/import.log" \
    && echo "screenshot: $outdir/$1" || echo "note: screenshot $1 failed: $(cat "$work/import.log")"
}

# 0. No display: one clear line and exit 1. Then no audio server and no sound card: the
#    program still starts, stays up, and a SIGINT (not JUCE's own handler) stores every key.
free_display=""
for n in $(seq 300 400); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    free_display=":$n"
    break
  fi
done
mkdir -p "$work/home-nodisplay"
no_display_rc=0
HOME="$work/home-nodisplay" XDG_CONFIG_HOME="$work/home-nodisplay/.config" DISPLAY="$free_display" \
  timeout 60 "$app" > "$work/app-nodisplay.log" 2>&1 9>&- || no_display_rc=$?
[ "$no_display_rc" -eq 1 ] || fail "run 0: without a display the program ended with $no_display_rc, expected 1"
grep -q "xvfb-run" "$work/app-nodisplay.log" || fail "run 0: without a display the program did not say how to run it"

use_private_home home-silent
# A settings file cut short: it is kept aside, and the program starts with defaults.
printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="windowX" val="210"/>\n  <VALUE name="filt' > "$settings"
cp "$settings" "$work/cut-short.settings"
DISPLAY="$display" "$app" > "$work/app-0.log" 2>&1 9>&- &
app_pid=$!
pids+=("$app_pid")
wait_quit_handler "$app_pid" || fail "run 0: the program did not start without an audio device"
sleep 1
kill -0 "$app_pid" 2> /dev/null || fail "run 0: the program did not stay up without an audio device"
stop_app 0 INT
cmp -s "$work/cut-short.settings" "$settings.unreadable" || fail "run 0: the unreadable settings file was not kept aside"
[ "$(grep -c 'QARN.settings cannot be read; moved it to' "$work/app-0.log")" -eq 1 ] \
  || fail "run 0: no single line about the unreadable settings file"
[ "$(grep -c 'no audio device could be opened; choose one under Options > "Audio/MIDI Settings..."' "$work/app-0.log")" -eq 1 ] \
  || fail "run 0: no single line about the missing audio device"
echo "run 0 ok: starts without any audio device and with an unreadable settings file kept aside, says so, stores every key on SIGINT"

start_jack_server

jack_simple_client > "$work/sine.log" 2>&1 9>&- &
pids+=("$!")
source_client=""
for _ in $(seq 1 100); do
  ports="$(timeout 10 jack_lsp 2> /dev/null || true)"
  source_client="$(grep -v '^system:' <<< "$ports" | grep ':output2$' | head -n 1 | sed 's/:output2$//' || true)"
  [ -n "$source_client" ] && break
  sleep 0.1
done
[ -n "$source_client" ] || fail "jack_simple_client did not start"

# ---- the program's home and settings file
use_private_home
"$tool" set "$settings" audioSetup \
  '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="48000"/>'
"$tool" set "$settings" shouldMuteInput 0

# 1. Unmuted, 0 dB trims: the output is the input.
start_app 1
screenshot e2e-window.png
record_and_compare 1 1 1
stop_app 1
echo "run 1 ok: pass-through, every key stored on SIGTERM"

# 2. A stored state with the left trim at -6 dB and a stored window position.
state="$("$tool" state -6)" || fail "could not make a state chunk"
"$tool" set "$settings" filterState "$state"
"$tool" set "$settings" windowX 210
"$tool" set "$settings" windowY 140
start_app 2
record_and_compare 2 0.501187 1
stop_app 2 HUP # the terminal closed
expect_key windowX 210
expect_key windowY 140
[ "$("$tool" trim-of "$("$tool" get "$settings" filterState)")" = "-6.0" ] || fail "run 2: stored state lost the left trim"
echo "run 2 ok: state and window position restored, stored again on SIGHUP"

# 3. Muted input: silence out; state and position survive another restart. The stop comes
#    while the options menu is open (a modal component), which the program closes first.
"$tool" set "$settings" shouldMuteInput 1
start_app 3
screenshot e2e-window-muted.png
record_and_compare 3 0 0
if command -v xdotool > /dev/null; then
  # The "Options" button sits at (8, 6) in the title bar of the window placed at (210, 140).
  xdotool mousemove 240 152 click 1 || fail "run 3: xdotool could not click"
  sleep 0.5
  screenshot e2e-window-menu.png
else
  echo "note: xdotool is not installed; stopping without the options menu open"
fi
stop_app 3
expect_key windowX 210
expect_key windowY 140
[ "$("$tool" trim-of "$("$tool" get "$settings" filterState)")" = "-6.0" ] || fail "run 3: stored state lost the left trim"
echo "run 3 ok: muted input gives silence"

echo "PASS"
