// A move looked up among the legal moves of a position, and lines of moves
// in coordinate form played from the initial position with that lookup: the
// shipped book is built from such lines, and a book move and a PGN move are
// checked the same way.
#pragma once
#include <string_view>

#include "board/board.h"
#include "board/moves.h"

// The position a line has reached, as the game keeps it.
struct LinePosition {
  Board board;
  int side = WHITE;
  CastleRights castle;
  MoveRec last{};          // the move just played, when has_last
  bool has_last = false;
  const MoveRec *last_move() const { return has_last ? &last : nullptr; }
};

LinePosition line_start();

// True when both squares of the move are on the board.
bool move_on_board(const MoveRec &m);

// The legal move of `side` with the squares and promotion piece of `wanted`,
// as the generator makes it (castling kind and en-passant mark set), into
// `found`; false when there is none. A rook promotion is legal where the
// queen promotion is (the generator makes no rook promotions).
bool find_legal_move(const Board &b, int side, const CastleRights &castle, const MoveRec *last_move,
                     const MoveRec &wanted, MoveRec &found);

// The legal move that coordinate text such as "e2e4" or "e7e8q" names in
// the line's position; false for malformed text or an illegal move.
bool line_move(const LinePosition &p, std::string_view text, MoveRec &move);

// Plays a move found by line_move: the board, the castling rights (by the
// game's own rule), the side to move and the last move follow it; the move's
// captured piece is set.
void play_line_move(LinePosition &p, MoveRec &move);
