#!/usr/bin/env bash
# Starts the real program against a JACK server on its dummy backend many times, each start
# with the dual view stored and a tone connected as soon as the program's ports appear, quits it
# and counts the starts that stored the dual view off (and those that logged JUCE's
# channel-layout assertion). Not part of CI: it takes a few minutes.
#   bench/jack_start_loop.sh BUILD_DIR [STARTS]     (default 200 starts)
# Runs under its own Xvfb and its own JACK server; prints the counts, and keeps the logs of the
# starts that went wrong in BUILD_DIR/jack-start-loop.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
e2e="$here/../tests/e2e"

if [ -z "${DISPLAY:-}" ] || [ -z "${QARN_START_LOOP_UNDER_XVFB:-}" ]; then
  export QARN_START_LOOP_UNDER_XVFB=1
  exec bash "$e2e/with_xvfb.sh" bash "$0" "$@"
fi

build="$(cd "${1:?build folder}" && pwd)"
starts="${2:-200}"
app="$build/QARN_artefacts/Release/QARN"
[ -x "$app" ] || app="$(find "$build" -type f -name QARN -perm -u+x | head -n 1)"
tool="$build/tests/e2e/qarn_e2e_tool"
tone="$build/tools/tone/qarn_tone"
for f in "$app" "$tool" "$tone"; do
  [ -x "$f" ] || { echo "missing: $f (build the QARN, qarn_e2e_tool and qarn_tone targets)"; exit 1; }
done

# shellcheck source=../tests/e2e/e2e_common.sh
source "$e2e/e2e_common.sh"
require_tools flock jackd jack_lsp jack_connect

outdir="$build/jack-start-loop"
rm -rf "$outdir"
mkdir -p "$outdir"
work="$(mktemp -d /tmp/qarn-start-loop.XXXXXX)"
trap cleanup EXIT

# One "QARN" JACK client at a time on this machine (its socket is named after the client): the
# lock is held for one start at a time, so that end-to-end runs beside this one take turns.
exec 9> /tmp/qarn-e2e.lock

use_own_jack_server
use_private_home

start_jack_server
"$tone" --dbfs -18 --name tone > "$work/tone.log" 2>&1 9>&- &
pids+=("$!")
wait_for 100 have_ports tone:out_1 tone:out_2 || fail "the tone did not start"

state="$("$tool" view-state type=0 ShowDualMeters=1)"
dual_off=0
asserted=0
failed_starts=0
began=$(date +%s)
for i in $(seq 1 "$starts"); do
  "$tool" set "$settings" filterState "$state"
  "$tool" set "$settings" audioSetup \
    '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="48000"/>'
  "$tool" set "$settings" shouldMuteInput 0
  log="$work/app.log"
  flock -w 600 9 || fail "another end-to-end run holds /tmp/qarn-e2e.lock"
  "$app" > "$log" 2>&1 9>&- &
  app_pid=$!
  pids+=("$app_pid")
  ok=1
  if wait_quit_handler "$app_pid" && wait_for 200 have_ports QARN:in_1 QARN:in_2; then
    timeout 10 jack_connect tone:out_1 QARN:in_1 || true
    timeout 10 jack_connect tone:out_2 QARN:in_2 || true
    sleep 0.5
  else
    ok=0
  fi
  stop_pid "$app_pid" 100
  forget_pid "$app_pid"
  flock -u 9
  value="$("$tool" setting-of "$("$tool" get "$settings" filterState || true)" ShowDualMeters || true)"
  bad=""
  if [ "$ok" -eq 0 ]; then
    failed_starts=$((failed_starts + 1))
    bad="did not start"
  fi
  if [ "$value" != "1" ]; then
    dual_off=$((dual_off + 1))
    bad="$bad dual view stored as '$value'"
  fi
  if grep -q 'Assertion failure in juce_AudioProcessor.cpp' "$log"; then
    asserted=$((asserted + 1))
    bad="$bad channel-layout assertion"
  fi
  if [ -n "$bad" ]; then
    cp "$log" "$outdir/app-$i.log"
    echo "start $i:$bad"
  fi
done

{
  echo "starts: $starts in $(($(date +%s) - began)) s"
  echo "dual view stored off: $dual_off"
  echo "JUCE channel-layout assertions: $asserted"
  echo "starts without ports or signal handler: $failed_starts"
} | tee "$outdir/result.txt"
