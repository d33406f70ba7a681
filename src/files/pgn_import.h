// Reading PGN: one game's move text into moves played from the initial
// position, the games of a file counted and skipped, and the "import"
// dialogue that turns a chosen game into the game in play.
#pragma once
#include <iosfwd>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/moves.h"
#include "files/saved_games.h"

struct PgnGame {
  std::vector<MoveRec> moves;  // one per ply from the initial position, captured piece set
  int result = 0;              // 1 White won, -1 Black won, 0 drawn or unknown
  Board board{};               // the position after the last move
  int side = WHITE;            // to move there
  CastleRights castle;         // rights there
};

// Reads the game starting at the stream's position: its tag lines, then its
// move text up to the next tag line (left unread) or the end. A tag line
// begins with "[" and a capital letter.
// Returns nothing, after printing why, when a move cannot be read or is
// illegal, the brackets do not match, the game starts from a set-up
// position or its move text holds no move; and nothing, silently, when the
// stream ends right after the tag lines. A refused game is still read to
// its end, so the stream is left at the next game.
std::optional<PgnGame> parse_pgn_game(std::istream &in);

// The games from the stream's position on: a game is one or more tag lines
// followed by at least one line that is none.
int count_pgn_games(std::istream &in);
// Moves the stream from its position (a file's start) to the first tag
// line of game n (1 = the first game). False when the stream ends first.
bool seek_pgn_game(std::istream &in, int n);
// "import": lists the PGN files, asks for the name and, when the file holds
// more than one game, for the game; returns that game as a record to
// install (final position, side, move number, rights; from the initial
// position) with its plies, or nothing after printing why.
std::optional<LoadedGame> import_pgn();
