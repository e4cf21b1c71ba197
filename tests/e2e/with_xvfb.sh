#!/usr/bin/env bash
# Runs a command with DISPLAY set to an Xvfb server of its own, on a display number Xvfb itself
# finds free (so that runs side by side never share one), and stops that server (by PID)
# afterwards.
#   with_xvfb.sh COMMAND [ARGS...]
# Exit 77 (skipped) when Xvfb is not installed.
set -uo pipefail

if ! command -v Xvfb > /dev/null; then
  echo "SKIP: Xvfb is not installed (scripts/install-deps.sh installs it)"
  # CI installs everything: there a missing tool is a failure, not a skip.
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

log="$(mktemp /tmp/qarn-xvfb.XXXXXX)"
xpid=""
cpid=""
# shellcheck source=e2e_common.sh
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh"
cleanup() {
  # Stopped from outside: end the command first (it cleans up after itself), then the server.
  [ -z "$cpid" ] || stop_pid "$cpid" 100
  [ -z "$xpid" ] || stop_pid "$xpid" 20
  rm -f "$log"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Xvfb takes the number under its own lock and writes it to the given descriptor once it accepts
# connections.
number="$(mktemp /tmp/qarn-xvfb-display.XXXXXX)"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5> "$number" > "$log" 2>&1 &
xpid=$!
for _ in $(seq 1 100); do
  [ -s "$number" ] && break
  kill -0 "$xpid" 2> /dev/null || break
  sleep 0.1
done
n="$(tr -dc '0-9' < "$number")"
rm -f "$number"
if [ -z "$n" ] || ! kill -0 "$xpid" 2> /dev/null; then
  echo "FAIL: Xvfb did not start"
  cat "$log"
  exit 1
fi

export DISPLAY=":$n"
# In the background, so that a stop request reaches the trap at once.
"$@" &
cpid=$!
rc=0
wait "$cpid" || rc=$?
cpid=""
exit "$rc"
