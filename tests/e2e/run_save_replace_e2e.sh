#!/usr/bin/env bash
# The stand-alone program on a real display server: a preset saved twice under the bare name "Mix"
# (JUCE's own save dialog, as where neither zenity nor kdialog is installed), with another trim the
# second time. The dialog itself asks nothing ("Mix" does not exist); the program then asks before
# it replaces "Mix.xml", and "Cancel" keeps the first file byte for byte. The question is
# photographed into OUTPUT_DIR. No audio server is needed (the program runs silent).
#   with_xvfb.sh run_save_replace_e2e.sh QARN_BINARY E2E_TOOL OUTPUT_DIR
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
work="$(mktemp -d /tmp/qarn-save.XXXXXX)"
trap cleanup EXIT

# The id of the one window with exactly this title, waiting up to $2 tenths of a second for it
# (default ten seconds: a loaded machine can take seconds to map a new window).
window_named() {
  local id
  for _ in $(seq 1 "${2:-100}"); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

gone() {
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

click_at() {
  xdotool mousemove "$1" "$2" || fail "xdotool could not move the pointer"
  sleep 0.5
  xdotool click 1 || fail "xdotool could not click"
}

use_private_home
export JACK_NO_START_SERVER=1
"$tool" set "$settings" windowX 210
"$tool" set "$settings" windowY 140
"$tool" set "$settings" shouldMuteInput 0
presets="$XDG_CONFIG_HOME/Orvandell/QARN/UserPresets"

DISPLAY="$display" "$app" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_quit_handler "$app_pid" || fail "the program did not start"
main_window="$(window_named QARN 300)" || fail "the main window did not appear"
sleep 2 # the editor takes its first clicks only once it has been laid out and shown

# The window stands at (210, 140) with our own 27-pixel title bar and no mute bar; at the default
# size (125 %) the value box under TRIM LEFT is near (394, 506) of the screen and the preset button
# near (572, 186). Its menu opens below it, "save" on the second line; the sub-menu then opens to
# its right.
trim_x=394 trim_y=506 preset_x=572 preset_y=186 save_x=607 save_y=214 to_file_x=770

# The knob of TRIM LEFT (without its value box), as a picture.
trim_picture() {
  /usr/bin/import -display "$display" -window root -crop 76x76+357+422 +repage "$work/$1" 2> "$work/import.log" \
    || fail "screenshot $1: $(cat "$work/import.log")"
}

# Types a value into the box under TRIM LEFT (over what it holds). Without a window manager the
# keys go to the window with the input focus, which a closed dialog leaves nowhere: the main window
# gets it first. On a busy machine the first keys can come before the box is open: tried again
# until the knob moves, but never more than three times.
set_trim() {
  xdotool mousemove 5 5
  sleep 0.5
  trim_picture trim-before.png
  for attempt in 1 2 3; do
    xdotool windowfocus "$main_window" 2> /dev/null || true
    click_at "$trim_x" "$trim_y"
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 50 -- "$1"
    xdotool key Return
    xdotool mousemove 5 5
    sleep 1
    trim_picture trim-after.png
    pixels="$(/usr/bin/compare -metric AE "$work/trim-before.png" "$work/trim-after.png" null: 2>&1 || true)"
    [ "${pixels%%.*}" -gt 100 ] 2> /dev/null && return 0
    echo "note: attempt $attempt to set TRIM LEFT to $1 changed nothing"
  done
  fail "TRIM LEFT did not take $1"
}

# The preset menu, "save", "save to file", then the name typed into the dialog's file box, which
# lies 63 pixels above the dialog's bottom edge.
save_as() {
  local id="" geometry
  for attempt in 1 2 3; do
    click_at "$preset_x" "$preset_y"
    sleep 1
    xdotool mousemove "$save_x" "$save_y"
    sleep 1
    # Along the line, so the pointer stays on "save" until it reaches the sub-menu.
    xdotool mousemove $(((save_x + to_file_x) / 2)) "$save_y"
    sleep 0.3
    click_at "$to_file_x" "$save_y"
    id="$(window_named "Save Preset:" 50)" && break
    echo "note: attempt $attempt to open the save dialog failed"
    xdotool key Escape
    xdotool mousemove 5 5
    sleep 1
  done
  [ -n "$id" ] || fail "the save dialog did not open"
  sleep 0.5
  geometry="$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ { print $2 }')"
  xdotool mousemove --window "$id" $((${geometry%x*} / 2)) $((${geometry#*x} - 63))
  sleep 0.3
  xdotool click 1
  sleep 1
  xdotool type --delay 50 -- "$1"
  xdotool key Return
  gone "Save Preset:" || fail "the save dialog did not close"
}

# The question's buttons stand side by side around its middle, 41 pixels above its bottom edge.
answer() {
  local id="$1" offset="$2" geometry
  geometry="$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ { print $2 }')"
  xdotool mousemove --window "$id" $((${geometry%x*} / 2 + offset)) $((${geometry#*x} - 41))
  sleep 0.5
  xdotool click 1
  gone "File already exists" || fail "the question stayed after a click on its button"
}
cancel_x=61 overwrite_x=-61

set_trim -6
save_as Mix
wait_for 50 test -f "$presets/Mix.xml" || fail "the first save wrote no Mix.xml"
grep -q 'TrimL="-6.0"' "$presets/Mix.xml" || fail "the first Mix.xml does not hold TRIM LEFT -6"
cp -p "$presets/Mix.xml" "$work/first-mix.xml"

# Another trim, the same bare name: asked; "Cancel" writes nothing.
set_trim 3
save_as Mix
question="$(window_named "File already exists" 50)" || fail "saving \"Mix\" again asked nothing"
sleep 0.5
shot e2e-save-replace-question.png
cmp -s "$presets/Mix.xml" "$work/first-mix.xml" || fail "Mix.xml was replaced before the answer"
answer "$question" "$cancel_x"
sleep 1
cmp -s "$presets/Mix.xml" "$work/first-mix.xml" || fail "\"Cancel\" did not keep the first Mix.xml"
[ "$(ls "$presets")" = "Mix.xml" ] || fail "the preset folder holds more than Mix.xml: $(ls "$presets")"

# Once more, "Overwrite": the second settings replace the first.
save_as Mix
question="$(window_named "File already exists" 50)" || fail "saving \"Mix\" a third time asked nothing"
sleep 0.5
shot e2e-save-replace-question-2.png
answer "$question" "$overwrite_x"
wait_for 50 grep -q 'TrimL="3.0"' "$presets/Mix.xml" \
  || fail "\"Overwrite\" did not write TRIM LEFT 3: $(grep -o 'TrimL="[^"]*"' "$presets/Mix.xml")"

kill -TERM "$app_pid"
rc=0
for _ in $(seq 1 50); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
wait "$app_pid" || rc=$?
forget_pid "$app_pid"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
! grep -q "JUCE Assertion failure" "$work/app.log" || fail "the program logged a JUCE assertion"
echo "PASS"
