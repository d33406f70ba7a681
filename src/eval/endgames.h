// The four endgame evaluators (pawns, rooks, bishops or knights alone with
// pawns) and their scorers.
#pragma once
#include "board/board.h"
#include "eval/evaluate.h"

int pawn_ending(int side, const Board &board, const EvalNode &node);
int rook_ending(int side, const Board &board, const EvalNode &node);
int bishop_ending(int side, const Board &board, const EvalNode &node);
int knight_ending(int side, const Board &board, const EvalNode &node);

// Like passed_status, read from the squares: 16, 5, 3 or 0.
int passed_scan(const Board &board, int f, int row, int side);
// A pawn in a pawn ending; near is nonzero when the pawn is pressed.
int endgame_pawn(const Board &board, int side, int f, int row, int near);
// Enemy king and pawns pressing the pawn, minus own king and pawns guarding it.
int pawn_pressure(const Board &board, int side, int f, int row);

int rook_end_pawn(const Board &board, int side, int f, int row, const EvalNode &node, int pressure);
int bishop_end_pawn(const Board &board, int side, int f, int row, const EvalNode &node, int pressure);
int knight_end_pawn(const Board &board, int side, int f, int row, const EvalNode &node, int pressure);
int rook_end_rook(const Board &board, int side, int f, int row);
int rook_end_king(const Board &board, int side, int f, int row, const EvalNode &node);
int bishop_end_bishop(int f, int row, const EvalNode &node);
int knight_end_knight(const Board &board, int side, int f, int row, const EvalNode &node);
int king_centre(const Board &board, int side, int f, int row);
