#!/usr/bin/env bash
# The stand-alone program on a real display server, started with every file it reads at start
# holding text JUCE's parser reads in quadratic time (150,000 ampersands: about 20 s each for
# JUCE): default.xml, settings.xml, a user preset, and a value of the stand-alone settings file
# (which JUCE parses again when it saves the file at quit). The window shows within 10 s,
# SIGTERM ends the program within 2 s, the settings file is moved aside with one line on the
# terminal, and no file of the user's is changed or lost. No audio server is needed.
#   with_xvfb.sh run_hostile_files_e2e.sh QARN_BINARY E2E_TOOL
# Exit 77 (skipped) when xdotool is not installed.
set -euo pipefail

app="$1"
tool="$2"

# shellcheck source=e2e_common.sh
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh"
require_tools xdotool

display="${DISPLAY:-}"
[ -n "$display" ] || { echo "FAIL: no DISPLAY; run this under tests/e2e/with_xvfb.sh"; exit 1; }

work="$(mktemp -d /tmp/qarn-hostile.XXXXXX)"
trap cleanup EXIT

use_private_home
export JACK_NO_START_SERVER=1
product="$XDG_CONFIG_HOME/Orvandell/QARN"
mkdir -p "$product/UserPresets"
repeat() { awk -v text="$1" -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", text }'; }
hostile="<OrvandellQARN>$(repeat '&' 150000)</OrvandellQARN>"
printf '%s' "$hostile" > "$product/default.xml"
printf '%s' "$hostile" > "$product/settings.xml"
printf '%s' "$hostile" > "$product/UserPresets/hostile.xml"
# As JUCE writes a value of text "<x>&&&...".
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n'
  printf '  <VALUE name="shouldMuteInput" val="0"/>\n'
  printf '  <VALUE name="note" val="&lt;x&gt;%s"/>\n' "$(repeat '&amp;' 150000)"
  printf '</PROPERTIES>\n'
} > "$settings"
mkdir "$work/before"
cp "$settings" "$product/default.xml" "$product/settings.xml" "$product/UserPresets/hostile.xml" "$work/before/"

DISPLAY="$display" "$app" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
started="$(date +%s%N)"
wait_quit_handler "$app_pid" || fail "the program did not start"
shown=""
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --pid "$app_pid" --name '^QARN$' > /dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no window within 10 s"
echo "window after $((($(date +%s%N) - started) / 1000000)) ms"
sleep 1

kill -TERM "$app_pid"
ended=""
for _ in $(seq 1 20); do kill -0 "$app_pid" 2> /dev/null || { ended=1; break; }; sleep 0.1; done
[ -n "$ended" ] || fail "SIGTERM did not end the program within 2 s"
rc=0
wait "$app_pid" || rc=$?
forget_pid "$app_pid"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"

[ "$(grep -c 'moved it to' "$work/app.log")" -eq 1 ] || fail "not one line about the settings file"
cmp -s "$work/before/QARN.settings" "$settings.unreadable" || fail "the settings file was not kept whole"
for f in default.xml settings.xml; do
  cmp -s "$work/before/$f" "$product/$f" || fail "$f was changed"
done
cmp -s "$work/before/hostile.xml" "$product/UserPresets/hostile.xml" || fail "the user preset was changed"
"$tool" get "$settings" shouldMuteInput > /dev/null || fail "the settings written at quit cannot be read"
echo "PASS"
