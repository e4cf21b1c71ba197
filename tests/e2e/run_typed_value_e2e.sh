#!/usr/bin/env bash
# The stand-alone program on a real display server: "nan" typed into the value box under TRIM LEFT
# sets 0 dB and leaves the program responsive: a right click on the SKIN selector then changes the
# picture, and SIGTERM ends the program within 5 s with its settings (and the trim) written. The
# program's log holds no JUCE assertion. No audio server is needed (the program runs silent).
#   with_xvfb.sh run_typed_value_e2e.sh QARN_BINARY E2E_TOOL OUTPUT_DIR
# Exit 77 (skipped) when xdotool or ImageMagick is not installed.
set -euo pipefail

app="$1"
tool="$2"
outdir="$3"

# shellcheck source=e2e_common.sh
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh"
require_tools xdotool /usr/bin/import /usr/bin/compare

display="${DISPLAY:-}"
[ -n "$display" ] || { echo "FAIL: no DISPLAY; run this under tests/e2e/with_xvfb.sh"; exit 1; }

mkdir -p "$outdir"
work="$(mktemp -d /tmp/qarn-typed.XXXXXX)"
trap cleanup EXIT

use_private_home
export JACK_NO_START_SERVER=1
"$tool" set "$settings" windowX 210
"$tool" set "$settings" windowY 140
"$tool" set "$settings" shouldMuteInput 0

DISPLAY="$display" "$app" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_quit_handler "$app_pid" || fail "the program did not start"
for _ in $(seq 1 300); do
  xdotool search --name '^QARN$' > /dev/null 2>&1 && break
  sleep 0.1
done
sleep 2 # the editor takes its first clicks only once it has been laid out and shown

# The window stands at (210, 140) with our own 27-pixel title bar and no mute bar; at the default
# size (125 %) the value box under TRIM LEFT is near (394, 506) of the screen and the
# SKIN selector near (798, 186).
trim_x=394 trim_y=506 skin_x=798 skin_y=186

# First -6 dB, so that the "nan" that follows shows as a change (to 0 dB).
type_into_trim() {
  xdotool mousemove "$trim_x" "$trim_y" || fail "xdotool could not move the pointer"
  sleep 0.5
  xdotool click 1 || fail "xdotool could not click"
  sleep 0.5
  xdotool type --delay 50 -- "$1"
  xdotool key Return
  sleep 1
}
type_into_trim -6
type_into_trim nan
xdotool mousemove 5 5
sleep 1
shot e2e-typed-nan.png

xdotool mousemove "$skin_x" "$skin_y"
sleep 0.5
xdotool click 3 # the next skin
changed=""
for _ in $(seq 1 50); do
  sleep 0.2
  shot e2e-typed-nan-next-skin.png > /dev/null
  pixels="$(/usr/bin/compare -metric AE "$outdir/e2e-typed-nan.png" "$outdir/e2e-typed-nan-next-skin.png" null: 2>&1 || true)"
  if [ "${pixels%%.*}" -gt 10000 ] 2> /dev/null; then changed=1; break; fi
done
[ -n "$changed" ] || fail "a click on SKIN did not change the picture (the window does not respond)"
echo "screenshot: $outdir/e2e-typed-nan-next-skin.png ($pixels pixels changed)"

quit_cleanly "$app_pid"

state="$("$tool" get "$settings" filterState)" || fail "no state in the settings file"
trim="$("$tool" trim-of "$state")"
[ "$trim" = "0.0" ] || fail "TRIM LEFT after typing nan: $trim, expected 0.0"
! grep -q "JUCE Assertion failure" "$work/app.log" || fail "the program logged a JUCE assertion"
echo "PASS"
