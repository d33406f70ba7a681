#!/usr/bin/env bash
# Plays a candidate build against a base build and prints the Elo difference
# with its 95 % interval. See README.md, "Developer tools".
#
#   tools/sprt.sh [-g GAMES] [-m MIN] [-j JOBS] [-t BASE] [-i INC] [-o DIR] [-e ELO0,ELO1]
#                 [-p OPPONENT]... [-G GAMES] CANDIDATE BASE [OPTION...]
#
# Without -p: self-play, CANDIDATE against BASE, in pairs of games (each
# opening of tools/match-openings.pgn once with either colour), stopped by a
# sequential probability ratio test (elo0 ELO0 against elo1 ELO1, alpha =
# beta = 0.05; default 0,20; looked at from MIN games on, default 50) or
# after GAMES games (default 400).
# With -p (once per opponent): both builds play the same openings against
# every OPPONENT side by side, -G games each (default 40, BASE's games may
# be fewer with -B GAMES); the difference is that of their Elo against the
# pool. CANDIDATE and BASE are programs (each beside its book.dat); both get
# the OPTIONs. JOBS xboard processes run at once (default 8), each under
# xvfb-run, each game with freshly started programs.
set -u

games=400 min_games=50 jobs=8 base=0:05 inc=0.05 out=sprt elo0=0 elo1=20 per_opponent=40 base_games=
opponents=()
openings="$(cd "$(dirname "$0")" && pwd)/match-openings.pgn"
here="$(cd "$(dirname "$0")" && pwd)"

usage() {
  sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

while getopts "g:m:j:t:i:o:e:p:G:B:h" opt; do
  case $opt in
    g) games=$OPTARG ;;
    m) min_games=$OPTARG ;;
    j) jobs=$OPTARG ;;
    t) base=$OPTARG ;;
    i) inc=$OPTARG ;;
    o) out=$OPTARG ;;
    e) elo0=${OPTARG%,*}; elo1=${OPTARG#*,} ;;
    p) opponents+=("$OPTARG") ;;
    G) per_opponent=$OPTARG ;;
    B) base_games=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
absolute() { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
candidate=$(absolute "$1")
baseline=$(absolute "$2")
shift 2
options="$*"
for p in "$candidate" "$baseline"; do [ -x "$p" ] || { echo "$p: not an executable program"; exit 2; }; done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (Debian package xvfb)"; exit 2; }
export PATH="$PATH:/usr/games"
command -v xboard >/dev/null || { echo "xboard is needed (Debian package xboard)"; exit 2; }
[ -n "$base_games" ] || base_games=$per_opponent

mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out/pairs" "$out/stop" "$out/decision" "$out/next" "$out/tasks"
mkdir -p "$out/pairs"
opening_count=$(grep -c '^\[Event ' "$openings")

# One task per pair of games: "FIRST SECOND OPENING"; the first engine is the
# one being scored (cand or base), the second its opponent.
if [ ${#opponents[@]} -eq 0 ]; then
  for ((k = 0; k < (games + 1) / 2; k++)); do echo "cand base $((k % opening_count))"; done > "$out/tasks"
else
  for ((k = 0; k < (per_opponent + 1) / 2; k++)); do
    for ((o = 0; o < ${#opponents[@]}; o++)); do
      echo "cand opp$o $((k % opening_count))"
      [ $((2 * k)) -lt "$base_games" ] && echo "base opp$o $((k % opening_count))"
    done
  done > "$out/tasks"
fi
echo 0 > "$out/next"
task_count=$(wc -l < "$out/tasks")

engine_command() {
  case $1 in
    cand) echo "$candidate${options:+ $options}" ;;
    base) echo "$baseline${options:+ $options}" ;;
    opp*) echo "${opponents[${1#opp}]}" ;;
  esac
}
engine_name() {
  case $1 in
    cand) echo "Candidate" ;;
    base) echo "Base" ;;
    opp*) echo "${opponents[${1#opp}]}" ;;
  esac
}
engine_folder() {
  local dir=$2/$1
  mkdir -p "$dir/games" "$dir/tests"
  case $1 in
    cand) [ -r "$(dirname "$candidate")/book.dat" ] && cp "$(dirname "$candidate")/book.dat" "$dir/" ;;
    base) [ -r "$(dirname "$baseline")/book.dat" ] && cp "$(dirname "$baseline")/book.dat" "$dir/" ;;
  esac
  echo "$dir"
}

# Results so far, from the first engine's side: "WINS DRAWS LOSSES" per tag
# (cand or base) over the finished pairs.
tally() {
  cat "$out"/pairs/*/games.pgn 2>/dev/null | awk -v want="$1" '
    /^\[White "/ { white = substr($0, 9); sub(/"\]$/, "", white) }
    /^\[Black "/ { black = substr($0, 9); sub(/"\]$/, "", black) }
    /^\[Result "/ { r = substr($0, 10); sub(/"\]$/, "", r)
      if (white != want && black != want) next
      if (r == "1/2-1/2") d++
      else if (r == "1-0" || r == "0-1") { if ((r == "1-0") == (white == want)) w++; else l++ } }
    END { printf "%d %d %d\n", w, d, l }'
}

# Score, Elo with its 95 % interval (and its standard error), and the
# log-likelihood ratio of elo1 against elo0 (normal approximation).
statistics() {
  awk -v w="$1" -v d="$2" -v l="$3" -v e0="$elo0" -v e1="$elo1" 'BEGIN {
    n = w + d + l
    if (n == 0) { print "0 0 0 0 0 0 0"; exit }
    p = (w + 0.5 * d) / n
    var = (w * (1 - p) ^ 2 + d * (0.5 - p) ^ 2 + l * p ^ 2) / n
    se = sqrt(var / n); eps = 0.5 / n
    lo = p - 1.96 * se; hi = p + 1.96 * se
    lo = lo < eps ? eps : (lo > 1 - eps ? 1 - eps : lo)
    hi = hi < eps ? eps : (hi > 1 - eps ? 1 - eps : hi)
    pc = p < eps ? eps : (p > 1 - eps ? 1 - eps : p)
    s0 = 1 / (1 + 10 ^ (-e0 / 400)); s1 = 1 / (1 + 10 ^ (-e1 / 400))
    llr = var > 0 ? n * (s1 - s0) * (2 * p - s0 - s1) / (2 * var) : 0
    elo = -400 * log(1 / pc - 1) / log(10)
    elo_lo = -400 * log(1 / lo - 1) / log(10); elo_hi = -400 * log(1 / hi - 1) / log(10)
    printf "%d %.1f %+.0f %+.0f %+.0f %.2f %.1f\n", n, 100 * p, elo, elo_lo, elo_hi, llr, (elo_hi - elo_lo) / 3.92
  }'
}

bound_low=$(awk 'BEGIN { printf "%.3f", log(0.05 / 0.95) }')
bound_high=$(awk 'BEGIN { printf "%.3f", log(0.95 / 0.05) }')

run_pair() {
  local task=$1 first=$2 second=$3 opening=$4
  local dir="$out/pairs/$task"
  mkdir -p "$dir"
  awk -v k="$opening" '/^\[Event /{g++} g == k + 1' "$openings" > "$dir/opening.pgn"
  local fd sd
  fd=$(engine_folder "$first" "$dir")
  sd=$(engine_folder "$second" "$dir")
  : > "$dir/xboard.ini"
  : > "$dir/xboard.log"
  # Our builds answer no "ping", so they start afresh for every game; an
  # opponent stays up for the pair: one restarted gets its options sent
  # again, and an "Illegal move" reply to those makes xboard take back the
  # last opening move after our program already has it.
  local reuse=false
  case $second in opp*) reuse=true ;; esac
  setsid xvfb-run -a -n $((100 + task % 900)) xboard \
    -settingsFile "$dir/xboard.ini" -saveSettingsFile "$dir/xboard.ini" -saveSettingsOnExit false \
    -noGUI -mg 2 -tc "$base" -inc "$inc" -xponder -autoCallFlag true -testClaims true \
    -matchPause 500 -reuseFirst false -reuseSecond $reuse -pgnExtendedInfo true -pgnTimeLeft true \
    -fcp "$(engine_command "$first")" -fd "$fd" -fn "$(engine_name "$first")" -firstProtocolVersion 1 \
    -scp "$(engine_command "$second")" -sd "$sd" -sn "$(engine_name "$second")" -secondComputerString "" \
    -lgf "$dir/opening.pgn" -lgi -2 -sgf "$dir/part.pgn" > "$dir/xboard.log" 2>&1 &
  local pid=$! limit=$((SECONDS + 1200))
  while kill -0 "$pid" 2>/dev/null; do
    if grep -q "final score" "$dir/xboard.log" || [ $SECONDS -gt $limit ]; then
      sleep 1
      kill -- -"$pid" 2>/dev/null
      break
    fi
    sleep 1
  done
  wait "$pid" 2>/dev/null
  mv "$dir/part.pgn" "$dir/games.pgn" 2>/dev/null
}

worker() {
  local task line
  while [ ! -e "$out/stop" ]; do
    task=$(flock "$out/next" sh -c 'n=$(cat "$1"); echo $((n + 1)) > "$1"; echo "$n"' _ "$out/next")
    [ "$task" -lt "$task_count" ] || break
    line=$(sed -n "$((task + 1))p" "$out/tasks")
    # shellcheck disable=SC2086
    run_pair "$task" $line
  done
}

report() {
  local tag=$1 label=$2
  # shellcheck disable=SC2046
  set -- $(tally "$(engine_name "$tag")")
  local w=$1 d=$2 l=$3
  # shellcheck disable=SC2046
  set -- $(statistics "$w" "$d" "$l")
  printf "%s: %d games, +%d =%d -%d, score %s %%, Elo %s (95 %% %s .. %s)%s\n" "$label" "$1" "$w" "$d" "$l" \
    "$2" "$3" "$4" "$5" "${6:+, LLR $6 ($bound_low .. $bound_high)}"
}

if [ ${#opponents[@]} -eq 0 ]; then
  echo "Self-play: $candidate against $baseline${options:+ (options $options)}, at most $games games at $base + $inc s, SPRT elo0 $elo0 elo1 $elo1, $jobs jobs, in $out"
else
  echo "Gauntlet: $candidate and $baseline${options:+ (options $options)} against ${opponents[*]}, $per_opponent games each (base $base_games), at $base + $inc s, $jobs jobs, in $out"
fi
for ((j = 0; j < jobs; j++)); do worker & done

# The test is looked at after every finished pair.
seen=0
while [ -n "$(jobs -r)" ]; do
  sleep 5
  finished=$(ls "$out"/pairs/*/games.pgn 2>/dev/null | wc -l)
  [ "$finished" -gt "$seen" ] || continue
  seen=$finished
  if [ ${#opponents[@]} -eq 0 ]; then
    # shellcheck disable=SC2046
    set -- $(tally Candidate)
    # shellcheck disable=SC2046
    set -- $(statistics "$1" "$2" "$3")
    echo "  $1 games: score $2 %, Elo $3 ($4 .. $5), LLR $6"
    if [ "$1" -ge "$min_games" ] &&
      awk -v x="$6" -v lo="$bound_low" -v hi="$bound_high" 'BEGIN { exit !(x <= lo || x >= hi) }'; then
      awk -v x="$6" -v hi="$bound_high" -v e0="$elo0" -v e1="$elo1" -v n="$1" 'BEGIN {
        if (x >= hi) print "SPRT: H1 accepted (elo >= " e1 ") at " n " games"
        else print "SPRT: H0 accepted (elo <= " e0 ") at " n " games" }' > "$out/decision"
      touch "$out/stop"
    fi
  fi
done
wait

for f in "$out"/pairs/*/games.pgn; do [ -r "$f" ] && cat "$f"; done > "$out/games.pgn"
if [ ${#opponents[@]} -eq 0 ]; then
  report cand "Candidate against base"
  # shellcheck disable=SC2046
  set -- $(tally Candidate)
  # shellcheck disable=SC2046
  set -- $(statistics "$1" "$2" "$3")
  # The decision stands as the test took it; the pairs still being played
  # when it stopped are counted in the figures above.
  if [ -r "$out/decision" ]; then cat "$out/decision"
  else echo "SPRT: no decision (LLR $6)"; fi
  "$here/match.sh" -s Candidate "$out/games.pgn" | sed -n '/^Endings/,$p'
else
  declare -A elo se
  for tag in cand base; do
    for ((o = 0; o < ${#opponents[@]}; o++)); do
      grep -l "\"$(engine_name opp$o)\"" "$out"/pairs/*/games.pgn 2>/dev/null |
        xargs -r grep -l "\"$(engine_name $tag)\"" | xargs -r cat > "$out/$tag-opp$o.pgn"
      echo "$(engine_name $tag) against ${opponents[$o]}:"
      "$here/match.sh" -s "$(engine_name $tag)" "$out/$tag-opp$o.pgn" | sed 's/^/  /'
    done
    # shellcheck disable=SC2046
    set -- $(tally "$(engine_name $tag)")
    # shellcheck disable=SC2046
    set -- $(statistics "$1" "$2" "$3")
    elo[$tag]=$3 se[$tag]=$7
    echo "$(engine_name $tag) against the pool: $1 games, score $2 %, Elo $3 ($4 .. $5)"
  done
  awk -v a="${elo[cand]}" -v b="${elo[base]}" -v sa="${se[cand]}" -v sb="${se[base]}" 'BEGIN {
    d = a - b; m = 1.96 * sqrt(sa * sa + sb * sb)
    printf "Candidate minus base: %+.0f Elo, 95 %% interval %+.0f .. %+.0f\n", d, d - m, d + m }'
fi
