// The piece scorers of the general evaluation (the king's also serves two
// endgame evaluators) and the small questions they ask.
#pragma once
#include "board/board.h"
#include "eval/evaluate.h"

int rook_score(const Board &board, int side, int f, int row, int material);
int knight_score(const Board &board, int side, int f, int row, const EvalNode &node);
int bishop_score(const Board &board, int side, int f, int row, const EvalNode &node);
int queen_score(const Board &board, int side, int f, int row, const EvalNode &node);
int king_score(const Board &board, int side, int f, int row, const EvalNode &node);
// The same for a Board whose men's sets are kept beside it.
int king_score(const Board &board, const Men &men, int side, int f, int row, const EvalNode &node);

// 1 open, 0 half-open (enemy pawn or heavy piece first), -1 own pawn in front.
int file_state(const Board &board, int f, int row);
// 0..14: how badly enemy pawns can chase the piece away.
int pawn_threat(const Board &board, int f, int row, int side);
// Cover of the king by its own men against enemy men, scaled by enemy heavies.
int king_safety(const Board &board, int f, int row, int side);
int king_safety(const Board &board, const Men &men, int f, int row, int side);
