#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build: first each file of its seed corpus
# once (the regression run), then fuzzing for a fixed time, all targets side
# by side. Prints the executions per target; fails when any target found a
# fault. The command loop's target forks the whole program for each input,
# a hundred times slower than the readers, so it fuzzes three times as long.
# Usage: tests/fuzz/run.sh BUILD_FOLDER SECONDS
# Inputs found to fail land in BUILD_FOLDER/fuzz-crashes; a fault once mended
# keeps its input as a file of tests/fuzz/corpus/<target>.
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:?seconds per target}
here=$(cd "$(dirname "$0")" && pwd)
crashes="$build/fuzz-crashes"
logs="$build/fuzz-logs"
mkdir -p "$crashes" "$logs"

targets=()
for program in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$program" ] && targets+=("$(basename "$program")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/tests/fuzz"; exit 1; }

options() {  # the flags every run of target $1 gets
  local name=${1#fuzz_}
  echo "-close_fd_mask=1 -timeout=60 -rss_limit_mb=4096 -print_final_stats=1"
  [ -f "$here/$name.dict" ] && echo "-dict=$here/$name.dict"
}

failed=0
echo "== regression: every seed input once"
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  seeds="$here/corpus/$name"
  if ! "$build/tests/fuzz/$target" $(options "$target") -runs=0 \
      -artifact_prefix="$crashes/$name-" "$seeds" > "$logs/$name-regression.log" 2>&1; then
    echo "FAIL $name: a seed input fails (see $logs/$name-regression.log)"
    failed=1
  else
    echo "ok   $name: $(ls "$seeds" | wc -l) seed inputs"
  fi
done

echo "== fuzzing: ${seconds}s per target, $((3 * seconds))s for the loop"
pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  time_for=$seconds
  [ "$name" = loop ] && time_for=$((3 * seconds))
  "$build/tests/fuzz/$target" $(options "$target") -max_total_time="$time_for" \
    -artifact_prefix="$crashes/$name-" "$work" "$here/corpus/$name" > "$logs/$name.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  name=${targets[$i]#fuzz_}
  wait "${pids[$i]}"
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log" | tail -1)
  corpus=$(ls "$build/fuzz-corpus/$name" | wc -l)
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: ${runs:-?} executions, fault found (see $logs/$name.log and $crashes)"
    grep -m 5 -E "ERROR|INVARIANT|\[fuzz\] [A-Z]|runtime error" "$logs/$name.log" | sed 's/^/     /'
    failed=1
  else
    echo "ok   $name: ${runs:-?} executions, corpus $corpus inputs, nothing found"
  fi
done
exit $failed
