#!/usr/bin/env bash
# The stand-alone program started twice on a settings file edited by hand, which JUCE's property
# file writes back at the first quit with every value escaped: longer, and slower for JUCE to
# read. Each case names what the first start must do with the file (last column):
#   aside   sets it aside (one line naming where, the file kept whole there)
#   taken   takes it (no line, nothing set aside, every value the user wrote kept)
# and the run fails when it does the other. Both starts show the window and end with exit
# status 0, and the settings written at the first quit are all there, unchanged, after the
# second. The file, by CASE:
#   gt        a value of 2,100 ">" (written back as "&gt;")                   aside
#   gt-kept   a value of 2,000 ">", which JUCE's parser reads back promptly  taken
#   tab       a value of 2,100 TABs ("&#9;")                                  aside
#   e-acute   a value of 1,700 "é" ("&#233;")                                 aside
#   elements  120 values, each an element whose attribute holds 2,040 ">"     aside
#   empty     the empty file JUCE writes                                      taken
#   char-ref  a value of a space, "&#x400000;" (beyond Unicode) and 100 "A",  aside
#             on which the program once aborted at every start
# No audio server is needed.
#   with_xvfb.sh run_settings_two_starts_e2e.sh QARN_BINARY E2E_TOOL CASE
# Exit 77 (skipped) when xdotool is not installed.
set -euo pipefail

app="$1"
tool="$2"
kind="$3"

# shellcheck source=e2e_common.sh
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh"
require_tools xdotool

begin_window_run two-starts

# hand_edited ENTRY...: a settings file laid out as JUCE writes it, holding the given entries.
hand_edited() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n'
  printf '  %s\n' "$@"
  printf '</PROPERTIES>\n'
}
# note TEXT N: the value "note" of TEXT N times over.
note() { printf '<VALUE name="note" val="%s"/>' "$(repeat "$1" "$2")"; }

case "$kind" in
  gt) expect=aside; hand_edited "$(note '>' 2100)" ;;
  gt-kept) expect=taken; hand_edited "$(note '>' 2000)" ;;
  tab) expect=aside; hand_edited "$(note $'\t' 2100)" ;;
  e-acute) expect=aside; hand_edited "$(note 'é' 1700)" ;;
  elements)
    expect=aside
    element="<x a=\"$(repeat '>' 2040)\"/>"
    entries=()
    for i in $(seq 1 120); do entries+=("<VALUE name=\"note$i\">$element</VALUE>"); done
    hand_edited "${entries[@]}"
    ;;
  empty)
    expect=taken
    printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<PROPERTIES/>\r\n'
    ;;
  char-ref) expect=aside; hand_edited "<VALUE name=\"note\" val=\" &#x400000;$(repeat A 100)\"/>" ;;
  *) echo "FAIL: unknown case $kind"; exit 1 ;;
esac > "$settings"
cp "$settings" "$work/hand-edited"

about_settings() { grep 'QARN: the settings file' "$1" || true; }
set_aside() { compgen -G "$settings.unreadable*" || true; }

show_and_quit "$work/first.log"
line="$(about_settings "$work/first.log")"
if [ "$expect" = aside ]; then
  [ -n "$line" ] || fail "the first start took the file, expected it set aside"
  [ "$(wc -l <<< "$line")" -eq 1 ] || fail "more than one line about the settings file: $line"
  grep -qF "moved it to $settings.unreadable " <<< "$line" || fail "the line does not say where the file went: $line"
  cmp -s "$work/hand-edited" "$settings.unreadable" || fail "the file set aside was not kept whole"
else
  [ -z "$line" ] || fail "the first start set the file aside, expected it taken: $line"
  [ -z "$(set_aside)" ] || fail "set aside without a word: $(set_aside)"
  "$tool" keeps "$settings" "$work/hand-edited" > "$work/keeps.log" \
    || fail "the first quit lost a value the user wrote: $(cat "$work/keeps.log")"
fi
for key in shouldMuteInput filterState windowX audioSetup; do
  "$tool" get "$settings" "$key" > /dev/null || fail "the first quit wrote no $key"
done
cp "$settings" "$work/first-quit"
aside_before="$(set_aside)"

show_and_quit "$work/second.log"
line="$(about_settings "$work/second.log")"
[ -z "$line" ] || fail "the second start refused what the first wrote: $line"
[ "$(set_aside)" = "$aside_before" ] || fail "the second start set a file aside: $(set_aside)"
"$tool" keeps "$settings" "$work/first-quit" > "$work/keeps.log" \
  || fail "the second quit lost a setting of the first: $(cat "$work/keeps.log")"
echo "PASS"
