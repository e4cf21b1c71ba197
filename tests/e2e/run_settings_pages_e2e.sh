#!/usr/bin/env bash
# The stand-alone program on a real display server: both settings pages open from mouse clicks on
# their invisible areas, are photographed into OUTPUT_DIR and close on Escape. No audio server is
# needed (the program runs silent). Starts and stops everything it needs by PID.
#   with_xvfb.sh run_settings_pages_e2e.sh QARN_BINARY E2E_TOOL OUTPUT_DIR
# Exit 77 (skipped) when xdotool or ImageMagick's import is not installed.
set -euo pipefail

app="$1"
tool="$2"
outdir="$3"

for cmd in xdotool /usr/bin/import; do
  if ! command -v "$cmd" > /dev/null; then
    echo "SKIP: $cmd is not installed (scripts/install-deps.sh installs it)"
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
done

display="${DISPLAY:-}"
[ -n "$display" ] || { echo "FAIL: no DISPLAY; run this under tests/e2e/with_xvfb.sh"; exit 1; }

mkdir -p "$outdir"
work="$(mktemp -d /tmp/qarn-pages.XXXXXX)"
app_pid=""

# shellcheck source=e2e_common.sh
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh"
cleanup() {
  [ -z "$app_pid" ] || stop_pid "$app_pid" 50
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && { echo "--- app.log"; tail -n 20 "$work/app.log"; }
  exit 1
}

# The id of the one window with exactly this title, waiting up to $2 tenths of a second for it
# (default ten seconds: a loaded machine can take seconds to map a new window).
window_named() {
  local id
  for _ in $(seq 1 "${2:-100}"); do
    id="$(xdotool search --name "^$1\$" 2> /dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

gone() {
  for _ in $(seq 1 30); do
    xdotool search --name "^$1\$" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

use_private_home
export JACK_NO_START_SERVER=1
"$tool" set "$settings" windowX 210
"$tool" set "$settings" windowY 140
"$tool" set "$settings" shouldMuteInput 0

DISPLAY="$display" "$app" > "$work/app.log" 2>&1 &
app_pid=$!
window_named QARN 300 > /dev/null || fail "the main window did not appear"
# Started once it has put in its own SIGTERM handler (read from the caught-signal mask in /proc).
started=""
for _ in $(seq 1 300); do
  mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$app_pid/status" 2> /dev/null || true)"
  if [ -n "$mask" ] && (((16#$mask >> 14) & 1)); then started=1; break; fi
  sleep 0.1
done
[ -n "$started" ] || fail "the program did not start"
sleep 2 # the editor takes its first clicks only once it has been laid out and shown

# The window stands at (210, 140) with our own 27-pixel title bar and no mute bar; at the
# default size (125 %) the global-settings area over the maker's name covers (3, 2)-(100, 34)
# of the editor, the first meter's settings area lies under its wrench symbol near (50, 90).
open_page() {
  local title="$1" x="$2" y="$3" size="$4" picture="$5" id geometry
  # The pointer first, then the click. On a busy machine a click can come before the program
  # handles its input: then a second one, but never more than three.
  id=""
  for attempt in 1 2 3; do
    xdotool mousemove "$x" "$y" || fail "xdotool could not move the pointer"
    sleep 0.5
    xdotool click 1 || fail "xdotool could not click"
    id="$(window_named "$title" 50)" && break
    echo "note: click $attempt at ($x, $y) opened nothing within 5 s"
    xdotool mousemove 5 5
  done
  [ -n "$id" ] || fail "three clicks at ($x, $y) did not open \"$title\""
  geometry="$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ { print $2 }')"
  [ "$geometry" = "$size" ] || fail "\"$title\" is $geometry, expected $size"
  sleep 0.5
  /usr/bin/import -display "$display" -window root "$outdir/$picture" 2> "$work/import.log" \
    || fail "screenshot $picture: $(cat "$work/import.log")"
  echo "screenshot: $outdir/$picture"
  # Without a window manager the key goes to the focused window; a busy machine can still be
  # handing the focus over, so the key goes once more if the page stays.
  xdotool key Escape
  gone "$title" || { xdotool windowfocus "$id" 2> /dev/null; xdotool key Escape; gone "$title"; } \
    || fail "Escape did not close \"$title\""
}

open_page "Global Settings" 260 185 500x590 e2e-global-settings.png
open_page "Meter Settings" 260 257 450x330 e2e-meter-settings.png
# Escape saved nothing.
[ -z "$(find "$HOME" -name settings.xml)" ] || fail "closing the global-settings page wrote settings.xml"

kill -TERM "$app_pid"
rc=0
for _ in $(seq 1 50); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
echo "PASS"
