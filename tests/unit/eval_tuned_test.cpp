// The tournament search's evaluation: colour symmetry, its trace against its
// score, the pawn cache against a fresh count, and the counts of the terms
// on small positions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/men.h"
#include "eval/tuned.h"
#include "eval/tuned_weights.h"
#include "eval_board.h"

namespace {

const char *const POSITIONS[] = {
    START,
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
    "8/5k2/3b2p1/1p1P3p/1P2N2P/6P1/5K2/8",
    "8/8/4k3/8/2B5/8/3b1PP1/6K1",  // opposite bishops
    "6k1/8/8/8/8/8/8/R5KB",        // no pawns, a bishop up... and a rook
};

struct Evaluated {
  Board board;
  Men men;
};

Evaluated evaluated(const Board &b) {
  Evaluated e{b, {}};
  men_from_board(e.men, e.board);
  return e;
}

class EvalTuned : public ::testing::Test {
 protected:
  std::unique_ptr<TunedWork> work = std::make_unique<TunedWork>();

  int eval(const Board &b, int side) {
    Evaluated e = evaluated(b);
    return tuned_eval(*work, e.board, e.men, side);
  }
  TunedTrace trace(const Board &b, int side, int *white_score = nullptr) {
    Evaluated e = evaluated(b);
    TunedTrace t{};
    const int score = tuned_trace(t, e.board, e.men, side);
    if (white_score != nullptr) *white_score = score;
    return t;
  }
};

TEST_F(EvalTuned, TheMirroredPositionScoresTheSameForTheOtherSide) {
  for (const char *fen : POSITIONS) {
    const Board b = position(fen);
    const Board m = mirrored(b);
    EXPECT_EQ(eval(b, WHITE), eval(m, BLACK)) << fen;
    EXPECT_EQ(eval(b, BLACK), eval(m, WHITE)) << fen;
    const TunedTrace t = trace(b, WHITE), tm = trace(m, BLACK);
    for (int i = 0; i < TUNED_WEIGHT_COUNT; ++i) EXPECT_EQ(t.count[i], -tm.count[i]) << fen << " weight " << i;
    EXPECT_EQ(t.phase, tm.phase) << fen;
  }
}

TEST_F(EvalTuned, TraceCacheAndScoreAgree) {
  double weights[TUNED_WEIGHT_COUNT][2];
  for (int i = 0; i < TUNED_WEIGHT_COUNT; ++i) {
    weights[i][0] = TUNED_WEIGHTS[i].mg;
    weights[i][1] = TUNED_WEIGHTS[i].eg;
  }
  for (const char *fen : POSITIONS) {
    const Board b = position(fen);
    for (int side : {WHITE, BLACK}) {
      int white = 0;
      const TunedTrace t = trace(b, side, &white);
      // The integer score rounds twice, the weights' sum once.
      EXPECT_LE(std::abs(tuned_score_of_trace(t, weights) - white), 2.0) << fen;
      const int fresh = eval(b, side);  // fills the pawn entry
      EXPECT_EQ(fresh, side == WHITE ? white : -white) << fen;
      EXPECT_EQ(eval(b, side), fresh) << fen;  // read from it
    }
  }
  // Same pawns, kings elsewhere: the passed pawn's king terms are not cached.
  const Board near = position("8/8/8/P2k4/8/8/8/K7"), far = position("7k/8/8/P7/8/8/8/K7");
  int far_white = 0;
  const TunedTrace far_trace = trace(far, WHITE, &far_white);
  EXPECT_NE(trace(near, WHITE).count[TUNED_PASSED_ENEMY_KING], far_trace.count[TUNED_PASSED_ENEMY_KING]);
  eval(near, WHITE);
  EXPECT_EQ(eval(far, WHITE), far_white);
  EXPECT_GT(work->pawn_hits, 0);
}

TEST_F(EvalTuned, TermCounts) {
  struct Case {
    const char *fen;
    int term;
    int count;  // White's minus Black's
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/P7/4K3", TUNED_PASSED + 1, 1},
      {"4k3/8/8/8/8/8/P7/4K3", TUNED_ISOLATED, 1},
      // Doubled: the rear pawn counts, and only the front one is passed.
      {"4k3/8/8/8/8/4P3/4P3/4K3", TUNED_DOUBLED, 1},
      {"4k3/8/8/8/8/4P3/4P3/4K3", TUNED_PASSED + 2, 1},
      {"4k3/8/8/8/8/4P3/4P3/4K3", TUNED_PASSED + 1, 0},
      // d3 cannot be supported and e5 guards d4; c4 stands on d3's guard.
      {"4k3/8/8/4p3/2P5/3P4/8/4K3", TUNED_BACKWARD, 1},
      {"4k3/8/8/4p3/2P5/3P4/8/4K3", TUNED_SUPPORTED, 1},
      {"4k3/8/8/4p3/2P5/3P4/8/4K3", TUNED_ISOLATED, -1},
      // A passer blocked on its stop square, on relative rank 5 (weight 3).
      {"4k3/4b3/4P3/8/8/8/8/4K3", TUNED_PASSED_BLOCKED, 3},
      {"4k3/8/8/8/8/8/8/R3K3", TUNED_ROOK_OPEN, 1},
      {"4k3/p7/8/8/8/8/8/R3K3", TUNED_ROOK_HALF_OPEN, 1},
      {"4k3/R7/8/8/8/8/8/4K3", TUNED_ROOK_SEVENTH, 1},
      {"4k3/8/8/8/8/8/8/2B1KB2", TUNED_BISHOP_PAIR, 1},
      {"4k3/8/8/8/8/8/8/2B1KB1b", TUNED_BISHOP_PAIR, 1},
      // A knight attacked by a pawn, and one attacked and undefended.
      {"4k3/8/8/8/3p4/4N3/8/4K3", TUNED_THREAT_PAWN_MINOR, 1},
      {"4k3/8/8/8/8/r3N3/8/K7", TUNED_HANGING, 1},
      {"4k3/8/8/8/8/r3N3/8/K3R3", TUNED_HANGING, 0},
      // Shelter: f2, g2, h3 before the king on g1.
      {"4k3/8/8/8/8/7P/5PP1/6K1", TUNED_SHIELD_NEAR, 2},
      {"4k3/8/8/8/8/7P/5PP1/6K1", TUNED_SHIELD_FAR, 1},
      {"4k3/8/8/8/8/7P/5PP1/6K1", TUNED_KING_OPEN_FILE, -3},  // Black's e-, d-, f-files hold no black pawn
      // A passer on relative rank 5 with nothing before it and its stop
      // square unguarded; blocked and guarded by the king, neither.
      {"k7/8/4P3/8/8/8/8/4K3", TUNED_PASSED_FREE, 3},
      {"k7/8/4P3/8/8/8/8/4K3", TUNED_PASSED_SAFE_STOP, 3},
      {"4k3/4b3/4P3/8/8/8/8/4K3", TUNED_PASSED_FREE, 0},
      {"4k3/4b3/4P3/8/8/8/8/4K3", TUNED_PASSED_SAFE_STOP, 0},
      // King danger needs two attackers with the queen among them: here the
      // queen hits g7 and h7 (twice each), the rook g7, no safe check: 5 * 5 / 8.
      {"6k1/5ppp/7Q/8/8/8/8/6RK", TUNED_KING_DANGER, 3},
      {"6k1/5ppp/7B/8/8/8/8/6RK", TUNED_KING_DANGER, 0},
      {"6k1/5ppp/7Q/8/8/8/8/7K", TUNED_KING_DANGER, 0},
  };
  for (const Case &c : cases) {
    const TunedTrace t = trace(position(c.fen), WHITE);
    EXPECT_EQ(t.count[c.term], c.count) << c.fen << " term " << c.term;
  }
}

}  // namespace
