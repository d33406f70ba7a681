// Per-square target lists for the attack counts: knight and king steps and
// the rays of the sliding pieces, worked out once so the walk tests no edges.
#pragma once
#include <cstdint>

struct SquareSteps {
  std::uint8_t knight_count[64];
  std::uint8_t knight[64][8];
  std::uint8_t king_count[64];
  std::uint8_t king[64][8];
  // Directions 0..3 run along files and rows (at most 7 squares), 4..7 along
  // diagonals (at most 6: the diagonal count stops short of the far corner).
  std::uint8_t ray_length[64][8];
  std::uint8_t ray[64][8][7];
};

extern const SquareSteps square_steps;
