// Reading a FEN record into a Board with all counters set, for the tools
// and the tests.
#pragma once
#include "board/board.h"
#include "board/moves.h"

struct FenPosition {
  Board board;
  int side_to_move;
  CastleRights castle;
  // The double step of the pawn that just moved when the en-passant field
  // names a square (so ep_options sees it as in a game); else from_file -1.
  MoveRec last_move;
  int halfmove_clock;
  int fullmove_number;
};

// Reads a 4- or 6-field FEN; false for malformed text (the placement must
// hold eight ranks of eight squares and one king of each colour).
bool read_fen(const char *text, FenPosition &out);
