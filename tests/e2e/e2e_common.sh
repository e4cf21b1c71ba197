# Shared parts of the end-to-end runs of the stand-alone program (sourced, not run): process
# bookkeeping by PID, waiting, JACK port checks and the JACK server on its dummy backend.
# The sourcing script sets `work` (a temporary folder of its own) before it calls any of these.

pids=()

# Exit 77 (skipped) when one of the named commands is missing; in CI a failure instead.
require_tools() {
  local cmd
  for cmd in "$@"; do
    if ! command -v "$cmd" > /dev/null; then
      echo "SKIP: $cmd is not installed (scripts/install-deps.sh installs it)"
      [ "${CI:-}" = true ] && exit 1
      exit 77
    fi
  done
}

# stop_pid PID [TENTHS]: SIGTERM, then SIGKILL if it still runs after TENTHS tenths of a second
# (default 20).
stop_pid() {
  local pid="$1"
  kill -TERM "$pid" 2> /dev/null || return 0
  for _ in $(seq 1 "${2:-20}"); do
    kill -0 "$pid" 2> /dev/null || { wait "$pid" 2> /dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
}

# A process that has been waited for is no longer ours: its number may be reused.
forget_pid() {
  local kept=() pid
  for pid in "${pids[@]}"; do
    [ "$pid" = "$1" ] || kept+=("$pid")
  done
  pids=("${kept[@]}")
}

# Stops every process started here, newest first, and removes the temporary folder.
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    stop_pid "${pids[$i]}"
  done
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
  done
  exit 1
}

# use_private_home [FOLDER]: a home of the run's own in $work (default "home"), so that the
# program never reads or writes the user's files; sets `settings` to the stand-alone settings
# file in it.
use_private_home() {
  export HOME="$work/${1:-home}"
  export XDG_CONFIG_HOME="$HOME/.config"
  mkdir -p "$HOME/.QARN"
  settings="$HOME/.QARN/QARN.settings"
}

# begin_window_run NAME: for a script run under with_xvfb.sh without an audio server: sets
# `display`, a temporary `work` folder (qarn-NAME.*, removed at exit after every process started
# here is stopped) and a private home in it.
begin_window_run() {
  display="${DISPLAY:-}"
  [ -n "$display" ] || { echo "FAIL: no DISPLAY; run this under tests/e2e/with_xvfb.sh"; exit 1; }
  work="$(mktemp -d "/tmp/qarn-$1.XXXXXX")"
  trap cleanup EXIT
  use_private_home
  export JACK_NO_START_SERVER=1
}

# shot NAME: the whole display ($display) as $outdir/NAME.
shot() {
  /usr/bin/import -display "$display" -window root "$outdir/$1" 2> "$work/import.log" \
    || fail "screenshot $1: $(cat "$work/import.log")"
  echo "screenshot: $outdir/$1"
}

# quit_cleanly PID [TENTHS]: SIGTERM must end the program within TENTHS tenths of a second
# (default 50), with exit status 0.
quit_cleanly() {
  local pid="$1" tenths="${2:-50}" rc=0 ended=""
  if ! kill -TERM "$pid" 2> /dev/null; then
    wait "$pid" || rc=$?
    forget_pid "$pid"
    fail "the program ended with $rc before SIGTERM"
  fi
  for _ in $(seq 1 "$tenths"); do kill -0 "$pid" 2> /dev/null || { ended=1; break; }; sleep 0.1; done
  [ -n "$ended" ] || fail "SIGTERM did not end the program within $((tenths / 10)) s"
  wait "$pid" || rc=$?
  forget_pid "$pid"
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}

# ended_early PID: when the program has ended already, sets `early` to its exit status in words
# (a crash shows as 134 or the like, which "did not start" alone would hide), else to nothing.
ended_early() {
  local rc=0
  early=""
  kill -0 "$1" 2> /dev/null && return 0
  wait "$1" || rc=$?
  forget_pid "$1"
  early="; it ended with exit status $rc"
}

# show_and_quit LOG: the program ($app, on $display, its output in LOG) shows its window within
# 10 s, runs a second more, and SIGTERM ends it within 2 s with exit status 0. Needs xdotool.
show_and_quit() {
  local pid started
  DISPLAY="$display" "$app" > "$1" 2>&1 &
  pid=$!
  pids+=("$pid")
  started="$(date +%s%N)"
  wait_quit_handler "$pid" || { ended_early "$pid"; fail "the program did not start$early"; }
  wait_for 100 xdotool search --onlyvisible --pid "$pid" --name '^QARN$' \
    || { ended_early "$pid"; fail "no window within 10 s$early"; }
  echo "window after $((($(date +%s%N) - started) / 1000000)) ms"
  sleep 1
  quit_cleanly "$pid" 20
}

# repeat TEXT N: TEXT N times over.
repeat() { awk -v text="$1" -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", text }'; }

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
  local tries="$1"
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# True when every named JACK port exists. jack_lsp runs to its end: a JACK client cut off
# by a closed pipe can stall the server.
have_ports() {
  local ports
  ports="$(timeout 10 jack_lsp 2> /dev/null)" || return 1
  local port
  for port in "$@"; do
    grep -qx -- "$port" <<< "$ports" || return 1
  done
}

# connect_ports FROM TO: jack_connect, tried again when it stalls (on a starved machine the dummy
# server reports xruns of half a second, and a client can hang for seconds), unless the
# connection is there already.
connect_ports() {
  for _ in 1 2 3; do
    timeout 10 jack_connect "$1" "$2" && return 0
    timeout 10 jack_lsp -c "$1" 2> /dev/null | grep -qx "   $2" && return 0
  done
  return 1
}

# disconnect_ports FROM TO: jack_disconnect, tried again in the same way, unless the connection
# is gone already.
disconnect_ports() {
  local listed
  for _ in 1 2 3; do
    timeout 10 jack_disconnect "$1" "$2" && return 0
    if listed="$(timeout 10 jack_lsp -c "$1" 2> /dev/null)" && ! grep -qx "   $2" <<< "$listed"; then
      return 0
    fi
  done
  return 1
}

# Waits until the program has put in its own SIGTERM handler (read from the caught-signal
# mask in /proc): a signal that comes before then would end it without storing anything.
wait_quit_handler() {
  local pid="$1" mask
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2> /dev/null || return 1
    mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)"
    if [ -n "$mask" ] && (((16#$mask >> 14) & 1)); then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A JACK server of our own, under its own name, on the dummy backend at 48 kHz.
use_own_jack_server() {
  export JACK_DEFAULT_SERVER="qarn-e2e-$$"
  export JACK_NO_START_SERVER=1
  export JACK_NO_AUDIO_RESERVATION=1
}

start_jack_server() {
  jackd --no-realtime --sync -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 8>&- 9>&- &
  pids+=("$!")
  wait_for 100 timeout 10 jack_lsp || fail "jackd did not start"
}
