// The position text that keys the book and that "dfen" prints: a FEN record
// without its two move counters.
#pragma once
#include <string>

#include "board/board.h"
#include "board/moves.h"

// Position text: FEN placement, side, castling and en-passant fields.
std::string make_fen(const Board &b, int side, const CastleRights &castle, const MoveRec *last_move);
