#!/usr/bin/env bash
# Runs the libFuzzer targets (tests/fuzz) side by side for FUZZ_SECONDS on the sanitizer build of
# scripts/sanitize.sh (built here if missing), starting from its seeds and regression corpus.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_TARGETS   which targets (default: stateChunk presetText audioBlock settingsFile documentText)
#   BUILD_DIR      the sanitizer build (default: build-asan)
# New inputs go to BUILD_DIR/fuzz-corpus/TARGET (kept between runs), anything that fails to
# BUILD_DIR/fuzz-findings/: add such a file to tests/fuzz/regressions/TARGET/ once it is mended.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
seconds="${FUZZ_SECONDS:-60}"
targets="${FUZZ_TARGETS:-stateChunk presetText audioBlock settingsFile documentText}"

source "$root/scripts/sanitizer-env.sh"
if [ ! -x "$build/tests/fuzz/qarn_fuzz_settingsFile" ]; then
  BUILD_DIR="$build" bash "$root/scripts/sanitize.sh"
fi
for target in $targets; do
  [ -x "$build/tests/fuzz/qarn_fuzz_$target" ] || cmake --build "$build" --parallel "$(nproc)" --target "qarn_fuzz_$target"
done

mkdir -p "$build/fuzz-findings"
# The targets run side by side, so CI spends one FUZZ_SECONDS on all of them.
pids=()
for target in $targets; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  # -timeout: an input that takes this long counts as a hang.
  if [ "$target" = audioBlock ]; then
    # A block at 384 kHz allocates 24 MB, which takes long on a starved machine.
    extra=(-timeout=60)
  else
    # Documents: the tokens of their format, and a hang at 3 s. Under the sanitizers an input
    # takes at most some 0.2 s and the long form of checkDocumentReader 20 ms, read in linear
    # time; read in quadratic time, the long form takes seconds to minutes. Longer inputs find
    # no more: the long form gives the length, and the sanitizer's strstr measures the rest of
    # the text at every call, so 64 kB of comments already take 2.5 s.
    extra=(-timeout=3 -dict="$root/tests/fuzz/xml.dict")
  fi
  # The settings file reserves nothing near this at start: a single larger allocation is a finding.
  [ "$target" != settingsFile ] || extra+=(-malloc_limit_mb=256)
  "$build/tests/fuzz/qarn_fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=4096 "${extra[@]}" \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$target-" \
    "$corpus" "$root/tests/fuzz/corpus/$target" "$root/tests/fuzz/regressions/$target" \
    > "$build/fuzz-findings/$target.log" 2>&1 &
  pids+=("$!")
done
status=0
index=0
for target in $targets; do
  rc=0
  wait "${pids[$index]}" || rc=$?
  index=$((index + 1))
  echo "== $target"
  grep -E "^(stat::|Done|==[0-9]+==|SUMMARY|QARN fuzz check)" "$build/fuzz-findings/$target.log" | tail -n 12 || true
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "FAIL: $target found a failing input (see $build/fuzz-findings/)"
    tail -n 40 "$build/fuzz-findings/$target.log"
  fi
done
exit "$status"
