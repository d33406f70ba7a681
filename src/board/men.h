// The squares of each piece code as bit sets, kept beside a Board by the
// search and perft so that the evaluation and the generators visit only the
// squares that hold men. A Board never holds them: whoever walks a tree
// builds them from the 64 squares at its entry (men_from_board) and keeps
// them current with the make_move / unmake_move that take them.
#pragma once
#include <cstdint>

#include "board/board.h"

struct Men {
  std::uint64_t of[13];   // [code + 6]: bit s set when square s holds that code; of[6] stays 0
  std::uint64_t side[2];  // [side - 1]: all of that side's men
};

inline std::uint64_t men_of(const Men &men, int code) { return men.of[code + 6]; }
inline std::uint64_t side_men(const Men &men, int side) { return men.side[side == WHITE ? 0 : 1]; }

// The squares of `side`'s men (a side other than 1 counts as Black), by one
// branch-free pass over the squares, for callers that keep no sets.
inline std::uint64_t own_men(const Board &b, int side) {
  std::uint64_t men = 0;
  if (side == WHITE) {
    for (int s = 0; s < 64; ++s) men |= std::uint64_t{b.sq[s] > 0} << s;
  } else {
    for (int s = 0; s < 64; ++s) men |= std::uint64_t{b.sq[s] < 0} << s;
  }
  return men;
}

// The sets of the Board's squares; words that are no piece code are in none.
void men_from_board(Men &men, const Board &b);
// True when the sets are exactly those of the Board's squares.
bool men_match_board(const Men &men, const Board &b);
// board_is_consistent, and the sets match the squares.
bool board_is_consistent(const Board &b, const Men &men);
