// Fills the per-square step lists at compile time from the board's
// geometry (board/rays.h): its knight jumps and its ray directions.
#include "eval/steps.h"

#include "board/board.h"
#include "board/rays.h"

namespace {

// The diagonal walks stop one square short of a corner-to-corner diagonal.
constexpr int RAY_LIMIT[8] = {7, 7, 7, 7, 6, 6, 6, 6};

constexpr SquareSteps make_steps() {
  SquareSteps t{};
  for (int s = 0; s < 64; ++s) {
    const int f = s % 8, r = s / 8;
    int n = 0;
    for (const Direction &j : KNIGHT_JUMPS)
      if (on_board(f + j.df, r + j.dr)) t.knight[s][n++] = static_cast<std::uint8_t>((r + j.dr) * 8 + f + j.df);
    t.knight_count[s] = static_cast<std::uint8_t>(n);
    n = 0;
    for (int dr = -1; dr <= 1; ++dr)
      for (int df = -1; df <= 1; ++df)
        if ((df != 0 || dr != 0) && on_board(f + df, r + dr))
          t.king[s][n++] = static_cast<std::uint8_t>((r + dr) * 8 + f + df);
    t.king_count[s] = static_cast<std::uint8_t>(n);
    for (int d = 0; d < 8; ++d) {
      n = 0;
      for (int step = 1; step <= RAY_LIMIT[d]; ++step) {
        const int g = f + RAY_DIRECTIONS[d].df * step, q = r + RAY_DIRECTIONS[d].dr * step;
        if (!on_board(g, q)) break;
        t.ray[s][d][n++] = static_cast<std::uint8_t>(q * 8 + g);
      }
      t.ray_length[s][d] = static_cast<std::uint8_t>(n);
    }
  }
  return t;
}

}  // namespace

constinit const SquareSteps square_steps = make_steps();
