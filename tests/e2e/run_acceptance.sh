#!/usr/bin/env bash
# Acceptance run of the whole program on a real display server and a JACK server (dummy
# backend, 48 kHz): every skin and every view in screenshots, checked for their size, printed
# scale and panel; the needles' aim at the printed numbers, measured from screenshots; the
# program's CPU share and start-up time. Everything it starts is stopped by PID.
#   with_xvfb.sh run_acceptance.sh QARN E2E_TOOL SHOT_CHECK TONE OUTPUT_DIR
# Screenshots, logs, the contact sheet and the results land in OUTPUT_DIR.
# QARN_ACCEPTANCE_ONLY=views, needles or figures runs one part alone.
# Exit 77 (skipped) when the JACK or X tools are not installed.
set -euo pipefail

app="$1"
tool="$2"
check="$3"
tone="$4"
outdir="$5"
only="${QARN_ACCEPTANCE_ONLY:-all}"
part() { [ "$only" = all ] || [ "$only" = "$1" ]; }

here="$(cd "$(dirname "$0")" && pwd)"
font="$here/../../resources/fonts/RobotoCondensedBold.ttf"
# shellcheck source=e2e_common.sh
source "$here/e2e_common.sh"
require_tools flock jackd jack_lsp jack_connect jack_disconnect xdotool /usr/bin/montage

# One acceptance run at a time on a machine: two would take turns at every program start (see
# the lock below) and both run out of time. Where several builds share a machine, a second run
# skips, unless CI=true or QARN_ACCEPTANCE_WAIT=1 asks it to wait.
exec 8> /tmp/qarn-acceptance.lock
if ! flock -n 8; then
  if [ "${CI:-}" = true ] || [ -n "${QARN_ACCEPTANCE_WAIT:-}" ]; then
    flock -w 500 8 || { echo "FAIL: another acceptance run holds /tmp/qarn-acceptance.lock"; exit 1; }
  else
    echo "SKIP: another acceptance run is in progress on this machine (QARN_ACCEPTANCE_WAIT=1 waits for it)"
    exit 77
  fi
fi

started=$(date +%s)
rm -rf "$outdir"
mkdir -p "$outdir/logs"
work="$(mktemp -d /tmp/qarn-acceptance.XXXXXX)"
trap cleanup EXIT

display="${DISPLAY:-}"
[ -n "$display" ] || fail "no DISPLAY; run this under tests/e2e/with_xvfb.sh"

# JACK names a client's socket after the client and the user, not the server: only one "QARN"
# at a time on this machine. The lock is held while the program runs, one case at a time, so
# that the shorter end-to-end run can take its turn in between.
exec 9> /tmp/qarn-e2e.lock

use_own_jack_server
use_private_home
mkdir -p "$XDG_CONFIG_HOME/Orvandell/QARN"
preferences="$XDG_CONFIG_HOME/Orvandell/QARN/settings.xml"

start_jack_server

# The tones, 1 kHz sines on both channels, at the peak levels that make the readings equal the
# printed numbers with the default calibration (CalVU = CalDIN = -18 dBFS):
#   VU: the reading is the sine's peak relative to CalVU;
#   DIN: the reading is the peak relative to CalDIN + 9.1 dB;
#   RMS: the reading is the RMS level (peak - 3.01 dB), plus 23 dB with K-20.
declare -A tone_dbfs=(
  [vu0]=-18 [vu-7]=-25
  [din0]=-8.9 [din-9]=-17.9
  [rms-20]=-16.99 [k20-0]=-19.99
)
for name in "${!tone_dbfs[@]}"; do
  "$tone" --dbfs "${tone_dbfs[$name]}" --name "tone_$name" > "$work/tone-$name.log" 2>&1 8>&- 9>&- &
  pids+=("$!")
done
tone_ports=()
for name in "${!tone_dbfs[@]}"; do
  tone_ports+=("tone_$name:out_1" "tone_$name:out_2")
done
wait_for 100 have_ports "${tone_ports[@]}" || fail "the tones did not start"

"$tool" set "$settings" audioSetup \
  '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="48000"/>'
"$tool" set "$settings" shouldMuteInput 0
"$tool" set "$settings" windowX 0
"$tool" set "$settings" windowY 0

# trace TEXT: a time-stamped line in logs/timing.txt.
trace() { echo "$(awk -v s="$started_ns" -v n="$(date +%s.%N)" 'BEGIN { printf "%7.2f", n - s }') $*" >> "$outdir/logs/timing.txt"; }
started_ns=$(date +%s.%N)

app_pid=""
window=""
case_name=""
app_started=""

find_window() {
  window="$(xdotool search --onlyvisible --pid "$app_pid" --name '^QARN$' 2> /dev/null | head -n 1)"
  [ -n "$window" ]
}

# launch_app NAME WORDS...: seeds the state from WORDS and starts the program.
launch_app() {
  case_name="$1"
  shift
  local state
  state="$("$tool" view-state "$@")" || fail "$case_name: could not make the state"
  "$tool" set "$settings" filterState "$state"
  trace "$case_name: seeded"
  flock -w 300 9 || fail "$case_name: another end-to-end run holds /tmp/qarn-e2e.lock"
  app_started=$(date +%s.%N)
  trace "$case_name: start"
  DISPLAY="$display" "$app" > "$outdir/logs/app-$case_name.log" 2>&1 8>&- 9>&- &
  app_pid=$!
  pids+=("$app_pid")
}

# await_app: waits for the program's signal handler, ports and window.
await_app() {
  wait_quit_handler "$app_pid" || fail "$case_name: the program did not start"
  wait_for 200 have_ports QARN:in_1 QARN:in_2 || fail "$case_name: the program's JACK ports did not appear"
  wait_for 100 find_window || fail "$case_name: no window"
  # The program's own connections to the (silent) system capture stay.
  trace "$case_name: window and ports"
}

# await_view WORDS...: waits until the window shows the seeded view at its size. The editor takes
# the stored size on its first slow tick; on a loaded machine the first size can stand still long
# enough for a settled screenshot.
await_view() {
  local i
  for i in $(seq 1 60); do
    if capture "$work/view.png" && "$check" has-meters "$work/view.png" "$@" > /dev/null 2>&1; then
      trace "$case_name: view shown"
      return 0
    fi
    sleep 0.25
  done
  echo "note: $case_name: the window did not show the view within 15 s"
}

open_app() {
  launch_app "$@"
  await_app
  await_view "${@:2}"
}

connect_tone() {
  connect_ports "tone_$1:out_1" QARN:in_1 || fail "$case_name: connect tone $1"
  connect_ports "tone_$1:out_2" QARN:in_2 || fail "$case_name: connect tone $1"
}

disconnect_tone() {
  disconnect_ports "tone_$1:out_1" QARN:in_1 || fail "$case_name: disconnect tone $1"
  disconnect_ports "tone_$1:out_2" QARN:in_2 || fail "$case_name: disconnect tone $1"
}

capture() {
  "$check" capture "$window" "$1" >> "$work/capture.log" 2>&1
}

# shot FILE: waits until two screenshots 150 ms apart agree (the needles have settled), keeps
# the last one as OUTPUT_DIR/FILE.
shot() {
  sleep 0.3
  local rc=0
  "$check" capture "$window" "$outdir/$1" settle=6000 >> "$work/capture.log" 2>&1 || rc=$?
  case "$rc" in
    0) ;;
    3) echo "note: $case_name: the window still changed after 6 s; kept the last screenshot" ;;
    *) fail "$case_name: screenshot $1 failed" ;;
  esac
  trace "$case_name: $1"
}

close_app() {
  kill -TERM "$app_pid"
  wait_for 50 sh -c "! kill -0 $app_pid" || fail "$case_name: the program did not end within 5 s of SIGTERM"
  local rc=0
  wait "$app_pid" || rc=$?
  forget_pid "$app_pid"
  flock -u 9
  [ "$rc" -eq 0 ] || fail "$case_name: the program ended with $rc"
  trace "$case_name: ended"
}

failures=0
# run_check FILE NAME COMMAND...: runs a check and appends its output to FILE, marked when it
# failed; returns the check's status.
run_check() {
  local file="$1" name="$2"
  shift 2
  local rc=0
  "$@" > "$work/check.out" 2>&1 || rc=$?
  sed "s/^/  /" "$work/check.out" >> "$file"
  [ "$rc" -eq 0 ] || echo "  => FAILED: $name" >> "$file"
  return "$rc"
}

# JUCE's channel-layout assertion in the program's output: the processor was given a channel
# count other than the device's (JUCE's JACK device counts only connected ports as its
# channels), which turns the meter mono and the dual view off for good.
started_mono() { grep -q 'Assertion failure in juce_AudioProcessor.cpp' "$outdir/logs/app-$1.log"; }

# run_case FILE NAME FUNCTION ARGS...: runs a case whose checks write to $work/case.out and adds
# their output to FILE. A start that changed the channel count fails the case.
run_case() {
  local file="$1" name="$2"
  shift 2
  : > "$work/case.out"
  "$@" || true
  if started_mono "$name"; then
    echo "  => FAILED: $name: the program's channel layout changed at start (see logs/app-$name.log)" >> "$work/case.out"
  fi
  tee -a "$file" < "$work/case.out"
  trace "$name: checked"
}

skins=(creme blue woody neon brown beige green sky)
sizes=([2]=100 [5]=200)
views=(single dual mo-single mo-dual mo-dual-hideall single-label)
declare -A view_words=(
  [single]="ShowDualMeters=0 ShowInstanceLabel=0"
  [dual]="ShowDualMeters=1 ShowInstanceLabel=0"
  [mo-single]="ShowMetersOnly=1 ShowDualMeters=0 ShowInstanceLabel=0"
  [mo-dual]="ShowMetersOnly=1 ShowDualMeters=1 ShowInstanceLabel=0"
  [mo-dual-hideall]="ShowMetersOnly=1 ShowDualMeters=1 HideAll=1 ShowInstanceLabel=0"
  [single-label]="ShowDualMeters=0 label=Overheads"
)

# ---- 1. Every skin in the dual view at "100%"; every view in an image skin and a vector
#         skin at "100%" and "200%". A tone at CalVU holds the VU needles on "0".
view_case() {
  local name="$1" skin="$2"
  shift 2
  local words=(type=0 "skin=$skin" "$@")
  open_app "$name" "${words[@]}"
  connect_tone vu0
  shot "$name.png"
  close_app
  echo "$name:" >> "$work/case.out"
  run_check "$work/case.out" "$name" "$check" layers "$outdir/$name.png" "${words[@]}"
}

# The contact sheet: the six views of each skin and size in a row, then the eight skins.
sheet=()
part views && echo "== skins and views" | tee "$outdir/layers.txt"
for skin in "${!skins[@]}"; do
  part views || break
  name="skin-${skins[$skin]}-dual-100"
  run_case "$outdir/layers.txt" "$name" view_case "$name" "$skin" size=2 ShowDualMeters=1 ShowInstanceLabel=0
done
for skin in 0 7; do
  part views || break
  for size in 2 5; do
    for view in "${views[@]}"; do
      name="view-${skins[$skin]}-$view-${sizes[$size]}"
      if [ "$size" = 2 ] && [ "$view" = dual ]; then
        sheet+=("skin-${skins[$skin]}-dual-100.png") # that skin's own case
        continue
      fi
      sheet+=("$name.png")
      # shellcheck disable=SC2086
      run_case "$outdir/layers.txt" "$name" view_case "$name" "$skin" "size=$size" ${view_words[$view]}
    done
  done
done
if part views; then
  failures=$((failures + $(grep -c '=> FAILED' "$outdir/layers.txt" || true)))
  for skin in "${skins[@]}"; do
    sheet+=("skin-$skin-dual-100.png")
  done
  cp "$outdir/skin-creme-dual-100.png" "$outdir/readme-screenshot.png"
  (cd "$outdir" && /usr/bin/montage -label '%t' "${sheet[@]}" -tile 6x -geometry '920x486>+8+8' \
    -background '#404040' -fill white -font "$font" -pointsize 18 -depth 8 contact-sheet.png) || fail "montage failed"
  echo "contact sheet: $outdir/contact-sheet.png"
fi

# ---- 2. The needles point at the printed numbers. HOLD and VALUES off, dual view; one
#         silent screenshot per meter face, then one per tone.
part needles && echo "== needle accuracy" | tee "$outdir/accuracy.txt"
accuracy_case() {
  local name="$1" skin="$2" size="$3" type_words="$4"
  shift 4
  # shellcheck disable=SC2206
  local words=("skin=$skin" "size=$size" ShowDualMeters=1 ShowInstanceLabel=0 ShowHoldNeedle=0 ShowMeterValues=0
    $type_words)
  open_app "$name" "${words[@]}"
  shot "$name-silent.png"
  local pair tone_name tick
  for pair in "$@"; do
    tone_name="${pair%%@*}"
    tick="${pair#*@}"
    connect_tone "$tone_name"
    shot "$name-$tone_name.png"
    disconnect_tone "$tone_name"
  done
  close_app
  local ok=0
  for pair in "$@"; do
    tone_name="${pair%%@*}"
    tick="${pair#*@}"
    echo "$name, tone $tone_name:" >> "$work/case.out"
    run_check "$work/case.out" "$name $tone_name" "$check" needle "$outdir/$name-silent.png" \
      "$outdir/$name-$tone_name.png" "tick=$tick" "${words[@]}" || ok=1
  done
  return "$ok"
}
for skin in 0 7; do
  part needles || break
  for size in 2 5; do
    base="needle-${skins[$skin]}-${sizes[$size]}"
    # Rising levels only, so that no fall time has to pass.
    run_case "$outdir/accuracy.txt" "$base-vu" accuracy_case "$base-vu" "$skin" "$size" "type=0" "vu-7@-7" "vu0@0"
    run_case "$outdir/accuracy.txt" "$base-din" accuracy_case "$base-din" "$skin" "$size" "type=1" "din-9@-9" "din0@0"
    run_case "$outdir/accuracy.txt" "$base-rms" accuracy_case "$base-rms" "$skin" "$size" "type=2 RmsOffset=0" "rms-20@-20"
    run_case "$outdir/accuracy.txt" "$base-k20" accuracy_case "$base-k20" "$skin" "$size" "type=2 RmsOffset=4" "k20-0@0"
  done
done
part needles && failures=$((failures + $(grep -c '=> FAILED' "$outdir/accuracy.txt" || true)))

# ---- 3. Measured, not asserted: the time from start to the first frame with meters, and the
#         CPU share over 10 s with the tone, dual view, "200%", refresh "lightning".
if part figures; then
  echo "== figures" | tee "$outdir/figures.txt"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<OrvandellQARNSettings setKnobMode="0" setKnobSensitivity="1.0" needleRefreshRate="0" disableParamsIfHiddenOnGUI="0" setTooltips="0" instanceLabelUsesStandardFont="0" useOpenGL="0"/>\n' \
    > "$preferences"
  cpu_words=(type=0 skin=0 size=5 ShowDualMeters=1 ShowInstanceLabel=0)
  launch_app cpu "${cpu_words[@]}"
  first_frame=""
  window_seen=""
  for _ in $(seq 1 200); do
    if find_window; then
      [ -n "$window_seen" ] || window_seen=$(date +%s.%N)
      shot_started=$(date +%s.%N)
      if capture "$work/start.png" 2> /dev/null \
        && "$check" has-meters "$work/start.png" "${cpu_words[@]}" > /dev/null 2>&1; then
        first_frame="$shot_started"
        break
      fi
    fi
    sleep 0.05
  done
  await_app
  connect_tone vu0
  shot cpu-dual-200.png
  clock_ticks=$(getconf CLK_TCK)
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
  before=$(cpu_ticks)
  sleep 10
  after=$(cpu_ticks)
  close_app
  rm -f "$preferences"
  {
    if [ -n "$first_frame" ]; then
      echo "start to first frame with meters: $(awk -v a="$app_started" -v b="$first_frame" 'BEGIN { printf "%.2f", b - a }') s" \
        "(dual view, \"200%\"; the start of the first screenshot that showed the printed faces; the window" \
        "itself was there after $(awk -v a="$app_started" -v b="$window_seen" 'BEGIN { printf "%.2f", b - a }') s)"
    else
      echo "start to first frame with meters: not seen within the polling time"
    fi
    echo "CPU share of one core over 10 s, tone on, dual view, \"200%\", refresh \"lightning\":" \
      "$(awk -v t="$((after - before))" -v hz="$clock_ticks" 'BEGIN { printf "%.1f", t * 100 / (hz * 10) }') %"
  } | tee -a "$outdir/figures.txt"
fi

echo "took $(($(date +%s) - started)) s; screenshots, contact sheet and results in $outdir"
[ "$failures" -eq 0 ] || fail "$failures check(s) failed (see above)"
echo "PASS"
