#!/usr/bin/env bash
# Builds the tests and the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (any undefined behaviour stops the program), and runs the whole test suite under them.
#   BUILD_DIR   where to build (default: build-asan next to this checkout's scripts/)
# Warnings are policed by the ordinary build (gcc, QARN_WERROR); clang's own extra ones are not
# errors here.
# Left to the ordinary build (scripts/test.sh): the end-to-end run of the real program (the app
# is not built here), the checks of the build itself (layers, add_subdirectory), which run no
# code of ours, and the slowest tests, which take no outside input and only repeat paths that
# shorter tests here also run: the artwork (every image drawn from fixed code), the contact
# sheets and pictures of the GUI, and the numeric tables of the needles and block sizes. Without
# them the sanitizer run keeps CI within its time on two cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"

bash "$root/scripts/install-deps.sh"
source "$root/scripts/sanitizer-env.sh"

# Only what the suite and the fuzzers need; -O1 keeps the build short and the runs fast enough.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DQARN_SANITIZE=ON -DQARN_FUZZ=ON -DQARN_WERROR=OFF
cmake --build "$build" --parallel "$(nproc)" \
  --target qarn_tests qarn_fuzz_replay qarn_fuzz_stateChunk qarn_fuzz_presetText qarn_fuzz_audioBlock \
  qarn_fuzz_settingsFile qarn_fuzz_documentText
# The end-to-end runs drive the app and its tools, which this build does not make.
left_out='e2e_.*|layers_cannot_include_upward|builds_as_a_subdirectory|Artwork'
left_out+='|Needle\.StepTimesDoNotDependOnTheSampleRate|Needle\.SteadyPositionsMatchTheReferenceTable'
left_out+='|BlockEquivalence\.ResultsDoNotDependOnTheBlockSize|NeedleAccuracy\..*|EditorFixture\.SheetOfEverySkinViewAndSize'
left_out+='|WidgetContactSheet\..*|MeterContactSheet\..*|EditorPicture\..*'
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
  --exclude-regex "^($left_out|editor_window_under_xvfb)\$"
# The OpenGL window test without the leak check: what JUCE's OpenGL context never frees is held by
# Mesa's driver, which is unloaded before the check and so cannot be named in a suppression.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --test-dir "$build" --output-on-failure --tests-regex '^editor_window_under_xvfb$'
