#!/usr/bin/env bash
# The editor's GUI figures under Xvfb with software rendering.
#   bench/gui/run_editor_bench.sh BUILD_DIR [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?build folder}"
export LIBGL_ALWAYS_SOFTWARE=1
exec bash "$here/../../tests/e2e/with_xvfb.sh" "$build/bench/qarn_gui_bench" "${2:-10}"
