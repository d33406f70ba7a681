#!/usr/bin/env bash
# Plays a match of the program against another xboard engine (Fairy-Max by
# default) in xboard's own match mode, headless under xvfb-run, and prints
# the score with an Elo estimate. See README.md, "Developer tools".
#
#   tools/match.sh [-g GAMES] [-j JOBS] [-t BASE] [-i INC|-m MOVES] [-o DIR] [-p OPPONENT]
#                  [-b OPENINGS|none] [-f FIRST] [-n NAME] [-P PROTOCOL] [-x] PROGRAM [OPTION...]
#   tools/match.sh -s NAME FILE.pgn...     (score games already played)
#
# PROGRAM runs in a fresh folder of its own with the OPTIONs as its command
# line and the book.dat that sits beside it. Games alternate colours; each
# opening of the file is played twice, once with either colour, from opening
# FIRST (counted from 0) on. JOBS splits the games over that many xboard
# processes run side by side; all their games end up in DIR/games.pgn. -x
# keeps xboard's log of every line exchanged, in DIR/job*/debug.txt. -P is
# the xboard protocol PROGRAM speaks (default 1; an adaptor such as polyglot
# needs 2). -m makes the control classical: MOVES moves in BASE, repeated.
set -u

games=80 jobs=1 base=0:20 inc=0.2 out=match opponent=fairymax name= first=0
openings="$(cd "$(dirname "$0")" && pwd)/match-openings.pgn"
score_only= debug=() protocol=1 moves=

usage() {
  sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

while getopts "g:j:t:i:m:o:p:b:f:n:s:P:xh" opt; do
  case $opt in
    g) games=$OPTARG ;;
    j) jobs=$OPTARG ;;
    t) base=$OPTARG ;;
    i) inc=$OPTARG ;;
    m) moves=$OPTARG ;;
    o) out=$OPTARG ;;
    p) opponent=$OPTARG ;;
    b) openings=$OPTARG ;;
    f) first=$OPTARG ;;
    n) name=$OPTARG ;;
    s) score_only=$OPTARG ;;
    P) protocol=$OPTARG ;;
    x) debug=(-debug) ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))

# Score of NAME over the games of the PGN files: wins, draws, losses, the
# Elo difference with its 95 % margin, how the games ended, and the clock
# NAME had left after its last move (xboard writes it as "{score/depth +secs}").
score() {
  local who=$1
  shift
  awk -v who="$who" '
    function flush(   text, ply, own_left, last_comment, close_at, comment, parts, t, mover, token, r) {
      if (result == "" || (white != who && black != who)) return
      if (result == "1/2-1/2") { d++; r = "draw" }
      else if (result == "1-0" || result == "0-1") {
        if ((result == "1-0") == (white == who)) { w++; r = "win" } else { l++; r = "loss" }
      } else return
      n++
      # Walk the move text: move numbers, moves and {comments}.
      text = movetext; ply = 0; own_left = ""; last_comment = ""
      while (text != "") {
        if (match(text, /^[ \t]+/)) { text = substr(text, RLENGTH + 1); continue }
        if (substr(text, 1, 1) == "{") {
          close_at = index(text, "}")
          if (close_at == 0) close_at = length(text) + 1
          comment = substr(text, 2, close_at - 2)
          text = substr(text, close_at + 1)
          if (comment ~ /^[-+0-9.]+\/[0-9]+ [+-]?[0-9.:]+$/) {
            # Extended info of the move just made: the mover s clock after it.
            split(comment, parts, " ")
            t = parts[2]; sub(/^\+/, "", t)
            if (t ~ /:/) { split(t, parts, ":"); t = parts[1] * 60 + parts[2] }
            mover = ply % 2 == 1 ? white : black
            if (mover == who) own_left = t + 0
          } else {
            last_comment = comment
          }
          continue
        }
        match(text, /^[^ \t{]+/)
        token = substr(text, 1, RLENGTH)
        text = substr(text, RLENGTH + 1)
        sub(/^[0-9]+\.+/, "", token)
        if (token != "" && token !~ /^(1-0|0-1|1\/2-1\/2|\*)$/) ply++
      }
      ending[r ": " (last_comment == "" ? "(no comment)" : last_comment)]++
      if (own_left != "") {
        left_sum += own_left; left_n++
        if (left_min == "" || own_left < left_min) left_min = own_left
      }
    }
    /^\[Event / { flush(); white = black = result = movetext = "" }
    /^\[White "/ { white = substr($0, 9); sub(/"\]$/, "", white) }
    /^\[Black "/ { black = substr($0, 9); sub(/"\]$/, "", black) }
    /^\[Result "/ { result = substr($0, 10); sub(/"\]$/, "", result) }
    /^\[/ { next }
    { movetext = movetext " " $0 }
    function clamp(x, eps) { return x < eps ? eps : (x > 1 - eps ? 1 - eps : x) }
    function elo(p) { return -400 * log(1 / p - 1) / log(10) }
    END {
      flush()
      if (n == 0) { print "No finished games of " who " found."; exit 1 }
      p = (w + 0.5 * d) / n
      var = (w * (1 - p) ^ 2 + d * (0.5 - p) ^ 2 + l * p ^ 2) / n
      se = sqrt(var / n)
      lo = p - 1.96 * se; hi = p + 1.96 * se
      eps = 0.5 / n
      # Keep 0 % and 100 % finite: half a game away from the end.
      lo = clamp(lo, eps); hi = clamp(hi, eps); pc = clamp(p, eps)
      printf "%s: %d games, +%d =%d -%d, score %.1f / %d = %.1f %%\n", who, n, w, d, l, w + 0.5 * d, n, 100 * p
      printf "Elo difference %+.0f, 95 %% interval %+.0f .. %+.0f (about +/- %.0f)\n", elo(pc), elo(lo), elo(hi), (elo(hi) - elo(lo)) / 2
      if (left_n > 0) printf "Clock left after its last move: mean %.1f s, least %d s\n", left_sum / left_n, left_min
      print "Endings:"
      for (e in ending) printf "  %4d  %s\n", ending[e], e
    }' "$@"
}

if [ -n "$score_only" ]; then
  [ $# -ge 1 ] || usage
  score "$score_only" "$@"
  exit
fi

[ $# -ge 1 ] || usage
program=$1
shift
case $program in /*) ;; *) program="$(pwd)/$program" ;; esac
[ -x "$program" ] || { echo "$program: not an executable program"; exit 2; }
[ -n "$name" ] || name="Varnholt${*:+ $*}"
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (Debian package xvfb)"; exit 2; }
export PATH="$PATH:/usr/games"
command -v xboard >/dev/null || { echo "xboard is needed (Debian package xboard)"; exit 2; }
if [ "$openings" != none ] && [ ! -r "$openings" ]; then echo "$openings: cannot read"; exit 2; fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
: > "$out/games.pgn"

# Writes the openings file rotated to start at opening K (0-based), so that
# the jobs of one match play different openings.
rotate_openings() {
  awk -v k="$1" '/^\[Event /{g++} {games[g] = games[g] $0 "\n"} END {
    for (i = 1; i <= g; i++) printf "%s", games[(i - 1 + k) % g + 1] }' "$openings"
}

run_job() {
  local job=$1 count=$2 first_opening=$3
  local dir="$out/job$job"
  rm -rf "$dir"
  mkdir -p "$dir/engine/games" "$dir/engine/tests"
  # The opening book the build made, when it sits beside the program.
  [ -r "$(dirname "$program")/book.dat" ] && cp "$(dirname "$program")/book.dat" "$dir/engine/"
  : > "$dir/xboard.ini"
  local start=()
  if [ "$openings" != none ]; then
    rotate_openings "$first_opening" > "$dir/openings.pgn"
    start=(-lgf "$dir/openings.pgn" -lgi -2)
  fi
  local args="${*:4}"
  # A classical control has no increment (xboard's -1).
  local increment=$inc
  [ -n "$moves" ] && increment=-1
  # A settings file of its own: the shared one in the home folder may hold
  # anything. The display number is spread out so parallel jobs do not race.
  # The program has no "ping": when a game ends on the opponent's move while
  # it thinks, its late move would reach xboard while the next game is being
  # set up (xboard then sends "undo", which takes back an opening move). So
  # it is started afresh for every game.
  setsid xvfb-run -a -n $((100 + job * 7 + RANDOM % 400)) xboard \
    -settingsFile "$dir/xboard.ini" -saveSettingsFile "$dir/xboard.ini" -saveSettingsOnExit false \
    -noGUI -mg "$count" -tc "$base" ${moves:+-mps "$moves"} -inc "$increment" -xponder -autoCallFlag true -testClaims true \
    -matchPause 1000 -reuseFirst false -pgnExtendedInfo true -pgnTimeLeft true \
    -fcp "$program${args:+ $args}" -fd "$dir/engine" -fn "$name" -firstProtocolVersion "$protocol" \
    -scp "$opponent" -sd "$dir" -secondComputerString "" \
    "${start[@]}" ${debug[@]+"${debug[@]}" -nameOfDebugFile "$dir/debug.txt"} \
    -sgf "$dir/games.pgn" > "$dir/xboard.log" 2>&1 &
  local pid=$!
  # xboard stays up after announcing the final score: end it then.
  local limit=$((SECONDS + count * 600 + 120))
  while kill -0 "$pid" 2>/dev/null; do
    if grep -q "final score" "$dir/xboard.log" || [ $SECONDS -gt $limit ]; then
      sleep 2
      kill -- -"$pid" 2>/dev/null
      break
    fi
    sleep 2
  done
  wait "$pid" 2>/dev/null
  grep "final score" "$dir/xboard.log" | sed "s/^/job $job: /"
}

per_job=$(( (games + jobs - 1) / jobs ))
per_job=$(( per_job + per_job % 2 ))  # whole pairs of colours
opening_count=$(grep -c '^\[Event ' "$openings" 2>/dev/null || echo 1)
control="$base + $inc s"
[ -n "$moves" ] && control="$moves moves in $base"
echo "$name against $opponent: $games games at $control, $jobs job(s), output in $out"
left=$games
for ((job = 1; job <= jobs && left > 0; job++)); do
  count=$(( left < per_job ? left : per_job ))
  run_job "$job" "$count" $(( (first + (job - 1) * per_job / 2) % opening_count )) "$@" &
  left=$(( left - count ))
done
wait
cat "$out"/job*/games.pgn > "$out/games.pgn" 2>/dev/null
score "$name" "$out/games.pgn"
