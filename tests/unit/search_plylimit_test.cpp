// The last ply: a node there returns its static value instead of opening
// children, so no per-ply table is ever indexed beyond it.
#include <gtest/gtest.h>

#include <string>

#include "board/movegen.h"
#include "eval/evaluate.h"
#include "search_setup.h"

namespace {

using PlyLimitTest = SearchTest;

TEST_F(PlyLimitTest, NodesAtTheLastPlyReturnTheirStaticValue) {
  SearchPosition p;
  ASSERT_TRUE(load(p, "6k1/1p6/2QpP2K/8/1R5q/7P/5B2/4r3 w - - 0 1"));
  PlyState &last = ply_table.ply[LAST_PLY];
  copy_ply_fields(last, ply_table.ply[0]);
  int value = defsc(WHITE, p.board(), eval_node(last));
  search_state.pv_end[LAST_PLY] = 0;
  EXPECT_EQ(quiesce(p.board(), 30, 0, LAST_PLY, -5), value);
  EXPECT_EQ(search_state.pv_end[LAST_PLY], LAST_PLY);
  last.in_check = 1;  // even a node in check gets no moves there
  EXPECT_EQ(quiesce(p.board(), 30, 1, LAST_PLY, -5), value);
  comp(p.board(), LAST_PLY, 6);
  EXPECT_EQ(search_state.best_move[LAST_PLY].from_file, -1);
  EXPECT_EQ(search_state.best_move[LAST_PLY].score, value);
  EXPECT_EQ(std::memcmp(&p.board(), &p.fen.board, sizeof(Board)), 0);
}

// Quiescence 30 on a position full of checks and captures, in play on the
// clock (minimum depth 1): the lines reach the last ply and the clock, not a
// depth, ends the search.
TEST_F(PlyLimitTest, DeepQuiescenceOnTheClockStopsAtTheLastPly) {
  const char *fen = "6k1/1p6/2QpP2K/8/1R5q/7P/5B2/4r3 w - - 0 1";
  SearchRequest setup = bench_request();
  setup.min_depth = 1;
  setup.quiet_depth = 30;
  setup.time_limit = 15;
  setup.analysis = 0;
  SearchResult out;
  std::string printed = search(fen, setup, out);
  EXPECT_EQ(search_state.deepest_ply, LAST_PLY) << printed;
  EXPECT_GE(out.depth, 2) << "the clock let the deepening run past depth 1";
  EXPECT_GE(out.elapsed, 15 * 0.5 * 0.9) << "the search stopped before its time was half used";
  EXPECT_EQ(printed.find("ERROR"), std::string::npos);
  EXPECT_EQ(printed.find("Oh Dear"), std::string::npos);
  SearchPosition p;
  ASSERT_TRUE(load(p, fen));
  int count = gen_moves(p.board(), WHITE, 0, 0, nullptr, 1, 0);
  bool legal = false;
  for (int i = 0; i < count; ++i) legal = legal || moves_equal(&ply_moves(0)[i], &out.move) != 0;
  EXPECT_TRUE(legal) << coord(out.move);
}

// Quiescence 30 on a sharp middlegame: one capture sequence alone outgrows
// a second, so with the clock driving the search (in play on the clocks, and
// in analysis) quiescence reads the clock too. The search ends near its
// budget, even inside its first iteration, with a legal move.
TEST_F(PlyLimitTest, DeepQuiescenceEndsWithinTheBudgetEvenInTheFirstIteration) {
  const char *fen = "r1bqkb1r/ppp2Npp/2n5/3np3/2B5/8/PPPP1PPP/RNBQK2R b KQkq - 0 1";
  for (int analysis : {0, 1}) {
    SCOPED_TRACE(analysis);
    SearchRequest setup = bench_request();
    setup.min_depth = 1;
    setup.quiet_depth = 30;
    setup.time_limit = 10;
    setup.analysis = analysis;
    SearchResult out;
    std::string printed = search(fen, setup, out);
    EXPECT_LT(out.elapsed, 10 * 3) << "a budget of one second";
    EXPECT_NE(printed.find("(ABORT)"), std::string::npos) << printed;
    SearchPosition p;
    ASSERT_TRUE(load(p, fen));
    int count = gen_moves(p.board(), BLACK, 1, 1, nullptr, 1, 0);
    bool legal = false;
    for (int i = 0; i < count; ++i) legal = legal || moves_equal(&ply_moves(0)[i], &out.move) != 0;
    EXPECT_TRUE(legal) << coord(out.move);
  }
}

}  // namespace
