// Fills the per-square step lists at compile time from the move patterns.
#include "eval/steps.h"

namespace {

constexpr int KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int RAY_STEPS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int RAY_LIMIT[8] = {7, 7, 7, 7, 6, 6, 6, 6};

constexpr bool inside(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

constexpr SquareSteps make_steps() {
  SquareSteps t{};
  for (int s = 0; s < 64; ++s) {
    const int f = s % 8, r = s / 8;
    int n = 0;
    for (const auto &j : KNIGHT_STEPS)
      if (inside(f + j[0], r + j[1])) t.knight[s][n++] = static_cast<std::uint8_t>((r + j[1]) * 8 + f + j[0]);
    t.knight_count[s] = static_cast<std::uint8_t>(n);
    n = 0;
    for (int dr = -1; dr <= 1; ++dr)
      for (int df = -1; df <= 1; ++df)
        if ((df != 0 || dr != 0) && inside(f + df, r + dr))
          t.king[s][n++] = static_cast<std::uint8_t>((r + dr) * 8 + f + df);
    t.king_count[s] = static_cast<std::uint8_t>(n);
    for (int d = 0; d < 8; ++d) {
      n = 0;
      for (int step = 1; step <= RAY_LIMIT[d]; ++step) {
        const int g = f + RAY_STEPS[d][0] * step, q = r + RAY_STEPS[d][1] * step;
        if (!inside(g, q)) break;
        t.ray[s][d][n++] = static_cast<std::uint8_t>(q * 8 + g);
      }
      t.ray_length[s][d] = static_cast<std::uint8_t>(n);
    }
  }
  return t;
}

}  // namespace

constinit const SquareSteps square_steps = make_steps();
