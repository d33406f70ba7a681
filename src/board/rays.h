// Board geometry computed at compile time: how far each square is from the
// edge in each direction, and each square's knight jumps in generator order.
#pragma once
#include <array>
#include <cstdint>

#include "board/board.h"

struct Direction {
  int df, dr;
};

// Rook lines in generator order (towards h, a, rank 1, rank 8), then the
// bishop diagonals in generator order.
constexpr Direction RAY_DIRECTIONS[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr Direction KNIGHT_JUMPS[8] = {{1, -2}, {1, 2}, {2, -1}, {2, 1}, {-1, -2}, {-1, 2}, {-2, -1}, {-2, 1}};
// The four rook lines and the four bishop diagonals of RAY_DIRECTIONS.
constexpr const Direction *ROOK_LINES = RAY_DIRECTIONS;
constexpr const Direction *BISHOP_LINES = RAY_DIRECTIONS + 4;

struct Geometry {
  std::int8_t ray_length[64][8];  // squares to the edge along RAY_DIRECTIONS[d]
  std::int8_t knight_count[64];
  std::int8_t knight_square[64][8];  // in KNIGHT_JUMPS order, off-board jumps left out
};

constexpr Geometry make_geometry() {
  Geometry g{};
  for (int sq = 0; sq < 64; ++sq) {
    int f = sq % 8, r = sq / 8;
    for (int d = 0; d < 8; ++d) {
      int n = 0;
      for (int nf = f + RAY_DIRECTIONS[d].df, nr = r + RAY_DIRECTIONS[d].dr; on_board(nf, nr);
           nf += RAY_DIRECTIONS[d].df, nr += RAY_DIRECTIONS[d].dr)
        ++n;
      g.ray_length[sq][d] = static_cast<std::int8_t>(n);
    }
    int k = 0;
    for (const Direction &j : KNIGHT_JUMPS) {
      int nf = f + j.df, nr = r + j.dr;
      if (on_board(nf, nr)) g.knight_square[sq][k++] = static_cast<std::int8_t>(nr * 8 + nf);
    }
    g.knight_count[sq] = static_cast<std::int8_t>(k);
  }
  return g;
}

inline constexpr Geometry GEOMETRY = make_geometry();

// Index step of a direction.
constexpr int ray_step(int d) { return RAY_DIRECTIONS[d].dr * 8 + RAY_DIRECTIONS[d].df; }
