#!/usr/bin/env bash
# Plays a match of the program in UCI mode against Fairy-Max under xboard,
# through Debian's polyglot, which speaks UCI to the program and xboard to
# the GUI. tools/match.sh plays the games and scores them; see README.md,
# "Developer tools".
#
#   tools/uci_match.sh [MATCH OPTION...] PROGRAM [NAME=VALUE...]
#
# MATCH OPTIONs are those of tools/match.sh (-g GAMES, -t BASE, -i INC, -o DIR,
# -x ...). Each NAME=VALUE sets a UCI option of the program (for example
# Hash=32 or "Move Overhead=50"). Besides the score it reports what polyglot
# logged as wrong: illegal moves, lines it could not read, and the engine's
# own "info string" complaints.
set -u

match_args=() program= out=match
while [ $# -gt 0 ]; do
  case $1 in
    -[gjtimopbfnsP]) [ $# -ge 2 ] || { echo "$1 needs a value"; exit 2; }
      [ "$1" = -o ] && out=$2
      match_args+=("$1" "$2"); shift 2 ;;
    -x|-h) match_args+=("$1"); shift ;;
    *) program=$1; shift; break ;;
  esac
done
[ -n "$program" ] || { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
case $program in /*) ;; *) program="$(pwd)/$program" ;; esac
[ -x "$program" ] || { echo "$program: not an executable program"; exit 2; }
polyglot=$(PATH="$PATH:/usr/games" command -v polyglot) || { echo "polyglot is needed (Debian package polyglot)"; exit 2; }

mkdir -p "$out"
out="$(cd "$out" && pwd)"
adaptor="$out/adaptor"
mkdir -p "$adaptor"
# match.sh copies the book that sits beside the program it is given.
[ -r "$(dirname "$program")/book.dat" ] && cp "$(dirname "$program")/book.dat" "$adaptor/"
{
  echo '#!/bin/sh'
  echo '# polyglot in front of the program, both in the folder xboard starts them in.'
  printf 'exec %q -noini -ec %q -ed . -en Varnholt -log true -lf polyglot.log' "$polyglot" "$program"
  for setting in "$@"; do printf ' -uci %q' "$setting"; done
  echo
} > "$adaptor/varnholt-uci"
chmod +x "$adaptor/varnholt-uci"

has_name=
for a in "${match_args[@]+"${match_args[@]}"}"; do [ "$a" = -n ] && has_name=1; done
[ -n "$has_name" ] || match_args+=(-n "Varnholt UCI")

"$(dirname "$0")/match.sh" -P 2 "${match_args[@]}" "$adaptor/varnholt-uci"
status=$?

# What went wrong on the UCI side, from polyglot's logs of every game.
logs=("$out"/job*/engine/polyglot.log)
if [ -e "${logs[0]}" ]; then
  echo "polyglot logs: ${#logs[@]}"
  for pattern in "illegal" "unknown" "info string" "error"; do
    count=$(cat "${logs[@]}" | grep -ci -- "$pattern")
    echo "  lines with \"$pattern\": $count"
  done
fi
exit $status
