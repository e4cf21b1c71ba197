#!/usr/bin/env bash
# Builds the stand-alone program (installing missing packages first) and starts it.
#   BUILD_DIR   where to build (default: build-release next to this checkout's scripts/)
# Arguments are passed on to the program. It needs an X display; without one, run this
# script under `xvfb-run -a`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"

bash "$root/scripts/install-deps.sh"

export CCACHE_SLOPPINESS=time_macros,pch_defines,include_file_mtime,include_file_ctime
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target QARN --parallel "$(nproc)"
exec "$build/standalone/QARN_artefacts/Release/QARN" "$@"
