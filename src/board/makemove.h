// Playing a move on a Board in place and taking it back, keeping the king
// words and every counter current; and playing it on a copy.
#pragma once
#include "board/board.h"
#include "board/men.h"
#include "board/moves.h"

// Plays the move (null: nothing) for `side` and sets its captured piece.
void make_move(Board &b, MoveRec *m, int side);
// Restores the Board as it was before make_move of the same move and side.
void unmake_move(Board &b, const MoveRec *m, int side);
// The same, keeping the men's bit sets beside the Board current.
void make_move(Board &b, Men &men, MoveRec *m, int side);
void unmake_move(Board &b, Men &men, const MoveRec *m, int side);
// The position after the move, on a new Board; source and move unchanged.
Board copy_make_move(const Board &b, const MoveRec &m, int side);
// Castling rights after `m`: a king or rook leaving its home square, or a
// piece landing on a rook's home square (capturing the rook), ends the
// rights that go with it. Clearing on the capture keeps a rook that later
// reaches the corner from castling with a right that belonged to another.
CastleRights rights_after(const CastleRights &rights, const MoveRec &m);
