// Positions coming in as text: a FEN piece placement made into a Board, one
// EPD record split into its fields and best moves, and the test of whether
// a position read that way is one the program can play.
#pragma once
#include <array>
#include <string>

#include "board/board.h"

// The Board of a placement (read up to the first blank), with its squares,
// king coordinates and counters set; "BAD FEN!" is printed for every square
// named beyond the board's edge, and nothing is stored for it.
Board parse_fen(const char *text);

constexpr int EPD_BEST_MOVES = 10;       // entries of the best-move table
constexpr int EPD_BEST_MOVE_LENGTH = 19; // characters kept of one entry
constexpr int EPD_LINE_LENGTH = 511;     // characters of one record read from a file

struct EpdRecord {
  std::string placement;
  char side = 0;
  std::string castling;
  std::string en_passant;
  std::array<std::string, EPD_BEST_MOVES> best;  // "-" marks an empty entry
};

// Every best-move entry back to "-".
void clear_best_moves(EpdRecord &record);

// Splits one EPD line into the record. Returns -1 after printing why for a
// malformed line, 0 when best moves are not wanted, else the number of
// best-move entries filled. Moves beyond the table and characters beyond an
// entry's length are dropped with a warning.
int parse_epd(const char *line, EpdRecord &record, int want_best_moves);

// The castling rights named anywhere in an EPD or FEN castling field.
CastleRights castling_from_field(const std::string &field);

// Why the program cannot play the position with `side` to move (not exactly
// one king of each colour, a pawn on the first or last rank, the side not to
// move in check), or null when it can.
const char *position_fault(const Board &b, int side);
// position_fault, or for a position the program can play but not search
// (the side to move has no legal move) that reason.
const char *search_fault(Board &b, int side);
