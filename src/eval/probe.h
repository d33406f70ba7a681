// Small square questions shared by the scorers; squares off the board
// read as empty so edge files and rows need no special cases.
#pragma once
#include <cstdlib>

#include "board/board.h"

inline int code_at(const Board &b, int f, int row) { return on_board(f, row) ? b.sq[row * 8 + f] : 0; }
// +1 for White's codes, -1 for Black's.
inline int side_sign(int side) { return side == WHITE ? 1 : -1; }
// The row one step toward the side's promotion row.
inline int ahead_row(int side, int row) { return side == WHITE ? row - 1 : row + 1; }
// Rows still to go to promotion: row for White, 7 - row for Black.
inline int rows_to_go(int side, int row) { return side == WHITE ? row : 7 - row; }
inline bool is_own(int code, int side) { return side == WHITE ? code > 0 : code < 0; }
inline bool is_enemy(int code, int side) { return side == WHITE ? code < 0 : code > 0; }
// File and row distances both below 2.
inline bool within_one(int f1, int r1, int f2, int r2) { return std::abs(f1 - f2) < 2 && std::abs(r1 - r2) < 2; }
inline int chebyshev(int f1, int r1, int f2, int r2) {
  int df = std::abs(f1 - f2), dr = std::abs(r1 - r2);
  return df > dr ? df : dr;
}
inline int manhattan(int f1, int r1, int f2, int r2) { return std::abs(f1 - f2) + std::abs(r1 - r2); }
inline bool has_pawns(const Board &b, int side, int f) { return f >= 0 && f < 8 && pawn_count(b, side, f) > 0; }
