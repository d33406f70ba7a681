#!/usr/bin/env bash
# Compares the speed of two builds side by side: runs their bench (or perft)
# alternately, old then new, and prints each run, the medians and the ratio
# new/old. It also checks that both benches print the same results (every
# line but the timings), since a speed change must not change the search.
#
#   tools/compare_builds.sh [-n RUNS] [--perft DEPTH FEN] OLD [NEW]
#
# OLD and NEW are each a commit (built from `git archive` in a temporary
# folder, Release, without tests) or a folder that already holds built
# `bench` and `perft` programs. NEW defaults to this working tree, built into
# build/ as `make build` does. With `--stockfish` the perft of NEW is run
# against /usr/games/stockfish's "go perft" instead (whole-process wall time,
# the engine's start-up measured by a run that only quits, and taken off).
set -euo pipefail

runs=5
mode=bench
depth=""
fen=""
stockfish=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --perft) mode=perft; depth="$2"; fen="$3"; shift 3 ;;
    --stockfish) stockfish="${STOCKFISH:-/usr/games/stockfish}"; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) break ;;
  esac
done
if [ -n "$stockfish" ]; then
  [ "$mode" = perft ] || { echo "--stockfish needs --perft DEPTH FEN" >&2; exit 2; }
  [ $# -le 1 ] || { echo "usage: $0 [-n RUNS] --perft DEPTH FEN --stockfish [NEW]" >&2; exit 2; }
else
  [ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 [-n RUNS] [--perft DEPTH FEN] OLD [NEW]" >&2; exit 2; }
fi

repo="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/compare_builds.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Prints the folder holding the built tools for a commit or a folder.
tools_of() {
  local what="$1" name="$2"
  if [ -d "$what" ] && [ -x "$what/bench" ] && [ -x "$what/perft" ]; then
    (cd "$what" && pwd)
    return
  fi
  local commit
  commit="$(git -C "$repo" rev-parse --verify "$what^{commit}")" || { echo "not a commit or build folder: $what" >&2; exit 2; }
  mkdir -p "$work/$name"
  git -C "$repo" archive "$commit" | tar -x -C "$work/$name"
  cmake -S "$work/$name" -B "$work/$name/build" -DCMAKE_BUILD_TYPE=Release -DVARNHOLT_TESTS=OFF >/dev/null
  cmake --build "$work/$name/build" --target bench perft -j "${JOBS:-8}" >/dev/null
  echo "$work/$name/build"
}

new_tools() {
  if [ $# -ge 1 ]; then
    tools_of "$1" new
  else
    cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$repo/build" --target bench perft -j "${JOBS:-8}" >/dev/null
    echo "$repo/build"
  fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The bench's results without its timings.
results_of() { sed -E -e 's/\[[0-9.]+s\]//g' -e '/^[0-9.]+ Seconds$/d' -e '/^Total time:/d' -e '/^Nodes per second:/d' "$1"; }

now() { date +%s.%N; }

if [ -n "$stockfish" ]; then
  new="$(new_tools "$@")"
  start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
  [ "$fen" = startpos ] && fen="$start_fen"
  if [ "$fen" = "$start_fen" ]; then position="position startpos"; else position="position fen $fen"; fi
  echo "perft $depth of \"$fen\": $new/perft against $stockfish, $runs runs each, alternating"
  : >"$work/ours" ; : >"$work/theirs"
  for ((i = 1; i <= runs; ++i)); do
    ours="$("$new/perft" "$depth" "$fen" | sed -n 's/^speed: \([0-9]*\) leaves.*/\1/p')"
    t0="$(now)"; echo quit | "$stockfish" >/dev/null; t1="$(now)"
    leaves="$(printf '%s\ngo perft %s\nquit\n' "$position" "$depth" | "$stockfish" | sed -n 's/^Nodes searched: //p')"
    t2="$(now)"
    theirs="$(awk -v n="$leaves" -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN { printf "%.0f", n / ((c - b) - (b - a)) }')"
    echo "run $i: ours $ours leaves/s, stockfish $theirs leaves/s ($leaves leaves)"
    echo "$ours" >>"$work/ours"; echo "$theirs" >>"$work/theirs"
    echo "$ours $theirs" | awk '{ print $1 / $2 }' >>"$work/ratio"
  done
  echo "median: ours $(median <"$work/ours"), stockfish $(median <"$work/theirs"), ratio ours/stockfish $(median <"$work/ratio")"
  exit 0
fi

old="$(tools_of "$1" old)"
shift
new="$(new_tools "$@")"
echo "old: $old"
echo "new: $new"

if [ "$mode" = bench ]; then
  echo "bench, $runs runs each, alternating (nodes per second)"
  for ((i = 1; i <= runs; ++i)); do
    "$old/bench" >"$work/old.out"
    "$new/bench" >"$work/new.out"
    a="$(sed -n 's/^Nodes per second: //p' "$work/old.out")"
    b="$(sed -n 's/^Nodes per second: //p' "$work/new.out")"
    echo "run $i: old $a, new $b, ratio $(echo "$a $b" | awk '{ printf "%.3f", $2 / $1 }')"
    echo "$a" >>"$work/a"; echo "$b" >>"$work/b"; echo "$a $b" | awk '{ print $2 / $1 }' >>"$work/ratio"
  done
  if diff <(results_of "$work/old.out") <(results_of "$work/new.out") >"$work/diff"; then
    echo "results: the same"
  else
    echo "results DIFFER (old <, new >):"
    head -20 "$work/diff"
  fi
else
  echo "perft $depth \"$fen\", $runs runs each, alternating (leaves per second)"
  for ((i = 1; i <= runs; ++i)); do
    "$old/perft" "$depth" "$fen" >"$work/old.out"
    "$new/perft" "$depth" "$fen" >"$work/new.out"
    a="$(sed -n 's/^speed: \([0-9]*\) leaves.*/\1/p' "$work/old.out")"
    b="$(sed -n 's/^speed: \([0-9]*\) leaves.*/\1/p' "$work/new.out")"
    echo "run $i: old $a, new $b, ratio $(echo "$a $b" | awk '{ printf "%.3f", $2 / $1 }')"
    echo "$a" >>"$work/a"; echo "$b" >>"$work/b"; echo "$a $b" | awk '{ print $2 / $1 }' >>"$work/ratio"
  done
  if [ "$(tail -1 "$work/old.out")" = "$(tail -1 "$work/new.out")" ]; then
    echo "counts: the same ($(tail -1 "$work/new.out"))"
  else
    echo "counts DIFFER: old $(tail -1 "$work/old.out"), new $(tail -1 "$work/new.out")"
  fi
fi
echo "median: old $(median <"$work/a"), new $(median <"$work/b"), ratio new/old $(median <"$work/ratio")"
