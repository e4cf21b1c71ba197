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

begin_window_run hostile
product="$XDG_CONFIG_HOME/Orvandell/QARN"
mkdir -p "$product/UserPresets"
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

show_and_quit "$work/app.log"

[ "$(grep -c 'moved it to' "$work/app.log")" -eq 1 ] || fail "not one line about the settings file"
cmp -s "$work/before/QARN.settings" "$settings.unreadable" || fail "the settings file was not kept whole"
for f in default.xml settings.xml; do
  cmp -s "$work/before/$f" "$product/$f" || fail "$f was changed"
done
cmp -s "$work/before/hostile.xml" "$product/UserPresets/hostile.xml" || fail "the user preset was changed"
"$tool" get "$settings" shouldMuteInput > /dev/null || fail "the settings written at quit cannot be read"
echo "PASS"
