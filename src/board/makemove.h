// Playing a move on a Board in place and taking it back, keeping the king
// words and every counter current; and playing it on a copy.
#pragma once
#include "board/board.h"
#include "board/moves.h"

// Plays the move (null: nothing) for `side` and sets its captured piece.
void make_move(Board &b, MoveRec *m, int side);
// Restores the Board as it was before make_move of the same move and side.
void unmake_move(Board &b, const MoveRec *m, int side);
// The position after the move, on a new Board; source and move unchanged.
Board copy_make_move(const Board &b, const MoveRec &m, int side);
