// Reading FEN: the piece placement, shared by every reader, and a strict
// reader of whole records into a Board with all counters set, for the tools
// and the tests.
#pragma once
#include <cstdint>
#include <string_view>

#include "board/board.h"
#include "board/moves.h"

// What reading a placement found besides the squares it filled.
struct PlacementReport {
  int outside = 0;           // squares named beyond file h or below rank 1 (never written)
  bool well_formed = true;   // eight ranks of exactly eight squares, known characters only
  int white_kings = 0;
  int black_kings = 0;
};

// Reads a FEN placement up to its first blank or its end into `squares`
// (which the caller clears): "/" starts the next rank, a digit skips that
// many squares, a piece letter fills one, any other letter skips one, and
// any other character takes no square.
PlacementReport read_placement(std::string_view text, std::int32_t (&squares)[64]);

// A castling field: "-" or up to four distinct letters of "KQkq"; false
// for anything else.
bool read_castling_field(std::string_view text, CastleRights &rights);
// An en-passant field: "-" gives `last` from file -1; a square becomes the
// double step of `side`'s opponent that must have just been played, which
// needs that pawn on its fourth rank and the squares it passed empty.
// False for a square no such step explains.
bool read_ep_field(std::string_view text, const Board &b, int side, MoveRec &last);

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
