#!/usr/bin/env bash
# Builds everything (installing missing packages first; reuses BUILD_DIR and ccache when there) and
# runs every test.
#   BUILD_DIR   where to build (default: build-release next to this checkout's scripts/)
#   QARN_WERROR ON to treat warnings in our own code as errors (CI does)
#   QARN_CTEST_EXCLUDE  a ctest regex of tests to leave for later (CI runs the acceptance run apart)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"

bash "$root/scripts/install-deps.sh"

export CCACHE_SLOPPINESS=time_macros,pch_defines,include_file_mtime,include_file_ctime
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQARN_WERROR="${QARN_WERROR:-OFF}"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
  ${QARN_CTEST_EXCLUDE:+--exclude-regex "$QARN_CTEST_EXCLUDE"}
