#!/usr/bin/env bash
# Checks that every tracked C++ source is as clang-format leaves it (.clang-format at the root).
#   --fix   formats them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
fi
