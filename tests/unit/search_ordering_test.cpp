// Move ordering: the score components, the selection order, history and
// killers, and the cheapest attacker of a square.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/captures.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "search/ordering.h"
#include "search_setup.h"

namespace {

// The ordering tables are cleared before each test, because the expected scores are exact sums: a
// history or killer entry left by an earlier test would shift them. A test that wants such entries
// sets them itself before ordering. The helper below loads a position, generates its legal moves
// at one ply, orders them and leaves the list in that ply's slots, with the index that ordering
// returned in best.
class OrderingTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    clear_ordering_tables();
  }

  // Orders every legal move of the position at `ply` and returns the scores by move.
  std::map<std::string, int> scores(const char *fen, int quiescence, int ply = 0) {
    EXPECT_TRUE(load(p, fen));
    PlyState &node = ply_table.ply[static_cast<std::size_t>(ply)];
    // Loading fills ply 0 only as far as this helper relies on it, so any other ply gets its side,
    // rights and last move copied from there before generating.
    if (ply != 0) copy_ply_fields(node, ply_table.ply[0]);
    // White's two castling flags are at 0 and 1, Black's at 2 and 3.
    int rights = node.side == WHITE ? 0 : 2;
    count = gen_moves(p.board(), node.side, node.castle.flag[rights], node.castle.flag[rights + 1],
                      node.last_move, 1, ply);
    best = order_moves(ply, count, node, p.board(), quiescence);
    std::map<std::string, int> result;
    for (int i = 0; i < count; ++i) result[coord(ply_moves(ply)[i])] = ply_moves(ply)[i].score;
    return result;
  }

  SearchPosition p;
  int count = 0;
  int best = -1;
};

TEST_F(OrderingTest, CapturesScoreVictimAgainstAttacker) {
  SearchPosition q;
  ASSERT_TRUE(load(q, "4k3/8/8/3q4/4P3/8/p7/Q3K3 w - - 0 1"));
  int n = gen_captures(q.board(), WHITE, nullptr, 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(order_moves(0, n, ply_table.ply[0], q.board(), 1), 0);
  EXPECT_EQ(coord(ply_moves(0)[0]), "e4d5");
  // The victim counts in full and the attacker for a tenth: pawn takes queen is 10000 + 900 - 10 =
  // 10890, queen takes pawn 10000 + 100 - 90 = 10010. Even the poorer capture stays above a
  // killer's 1000.
  EXPECT_EQ(ply_moves(0)[0].score, 10000 + 900 - 10);
  EXPECT_EQ(coord(ply_moves(0)[1]), "a1a2");
  EXPECT_EQ(ply_moves(0)[1].score, 10000 + 100 - 90);
  EXPECT_EQ(ply_moves(0)[0].captured, -QUEEN);
}

TEST_F(OrderingTest, ThreatenedPiecesMoveFirst) {
  // A knight attacked by a pawn: 5 x 3 on each of its moves.
  for (const auto &[move, score] : scores("4k3/8/8/8/1p6/2N5/8/4K3 w - - 0 1", 1))
    EXPECT_EQ(score, move.rfind("c3", 0) == 0 ? 15 : 0) << move;
  // A king in check from a knight: 5 x 1000 on each king move.
  auto king = scores("4k3/8/8/8/8/3n4/8/4K3 w - - 0 1", 1);
  // Of the king's five neighbouring squares the knight guards f2, which leaves d1, d2, e2 and f1.
  EXPECT_EQ(king.size(), 4u);
  for (const auto &[move, score] : king) EXPECT_EQ(score, 5000) << move;
}

TEST_F(OrderingTest, PreviousLineAndTableMove) {
  const char *start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  // The previous line is indexed by ply, so the entry at 1 matches only a node at ply 1 that is
  // marked as on that line.
  search_state.pv_saved[1] = move_of("e2e4");
  ASSERT_TRUE(load(p, start));
  PlyState &node = ply_table.ply[1];
  copy_ply_fields(node, ply_table.ply[0]);
  node.on_pv = 1;
  MoveRec d4 = move_of("d2d4");
  // The table's move is held packed in two parts, and both must be set for the ordering to
  // recognise d2d4.
  PackedMove packed = pack_move(&d4);
  node.hash_from = packed.squares;
  node.hash_to = packed.extras;
  count = gen_moves(p.board(), WHITE, 1, 1, nullptr, 1, 1);
  best = order_moves(1, count, node, p.board(), 1);
  EXPECT_EQ(coord(ply_moves(1)[best]), "e2e4");
  for (int i = 0; i < count; ++i) {
    const MoveRec &m = ply_moves(1)[i];
    int expected = coord(m) == "e2e4" ? 10000000 : coord(m) == "d2d4" ? 5000000 : 0;
    EXPECT_EQ(m.score, expected) << coord(m);
  }
  // At the root the table's move earns nothing.
  node.on_pv = 0;
  count = gen_moves(p.board(), WHITE, 1, 1, nullptr, 1, 0);
  ply_table.ply[0].hash_from = packed.squares;
  ply_table.ply[0].hash_to = packed.extras;
  order_moves(0, count, ply_table.ply[0], p.board(), 1);
  for (int i = 0; i < count; ++i) EXPECT_EQ(ply_moves(0)[i].score, 0) << coord(ply_moves(0)[i]);
}

TEST_F(OrderingTest, FullWidthAddsHistoryKillersAndCentralisation) {
  const char *fen = "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1";
  search_state.history[square_of("b1")][square_of("d2")] = 7;
  search_state.killer1[0] = {square_of("b1"), square_of("a3")};
  search_state.killer2[0] = {square_of("b1"), square_of("c3")};
  auto full = scores(fen, 0);
  // In full width, history is added to the centralisation bonus, which is eight points for each
  // file nearer the middle: b to d gives 16, b to a costs 8. The quiescence scores below keep only
  // the killer bonuses of 1000 and 500.
  EXPECT_EQ(full["b1d2"], 7 + 16);
  EXPECT_EQ(full["b1a3"], 1000 - 8);
  EXPECT_EQ(full["b1c3"], 500 + 8);
  auto quiet = scores(fen, 1);
  EXPECT_EQ(quiet["b1d2"], 0);
  EXPECT_EQ(quiet["b1a3"], 1000);
  EXPECT_EQ(quiet["b1c3"], 500);
}

TEST_F(OrderingTest, RefuterSquareRewardsCapturesThere) {
  search_state.refuter_square[0] = square_of("d5");
  auto s = scores("4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", 1);
  // The usual capture score, 10000 + 100 - 30, gains 1000 because it lands on this ply's refuter
  // square. The quiet move to e4 gets nothing, although the pawn attacks that square.
  EXPECT_EQ(s["c3d5"], 10000 + 100 - 30 + 1000);
  EXPECT_EQ(s["c3e4"], 0);
}

TEST_F(OrderingTest, MateInOneIsReturnedAtOnce) {
  auto s = scores("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 0);
  const MoveRec &m = ply_moves(0)[best];
  EXPECT_EQ(coord(m), "d1d8");
  EXPECT_EQ(m.mate, 1);
  EXPECT_EQ(m.check, 1);
  // The checking bonus of 1000 comes on top of the mate score. The rook stays on its file, so no
  // centralisation enters the sum.
  EXPECT_EQ(m.score, 49999999 + 1000);
  // Finding the mate means playing moves on the board, and returning early must still leave it as
  // it was loaded.
  EXPECT_EQ(std::memcmp(&p.board(), &p.fen.board, sizeof(Board)), 0);
  // A check that leaves a reply is only a check.
  s = scores("6k1/5pp1/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1);
  // Without the pawn on h7 the king can step there, so only the check bonus remains.
  EXPECT_EQ(s["d1d8"], 1000);
  EXPECT_EQ(ply_moves(0)[best].mate, 0);
}

TEST_F(OrderingTest, QuietMoveBonus) {
  struct Case {
    const char *fen;
    const char *move;
    int bonus;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "b1c3", 8},
      {"4k3/8/8/8/1p6/8/8/1N2K3 w - - 0 1", "b1c3", -2},
      {"4k3/8/8/8/1p1p4/8/8/1N2K3 w - - 0 1", "b1c3", -12},
      {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", "b1d3", 0},       // a bishop changes file for free
      {"4k3/8/8/8/2p5/8/8/1B2K3 w - - 0 1", "b1b3", -10},   // ... but not onto a pawn's square
      {"4k3/8/8/8/8/8/1P6/4K3 w - - 0 1", "b2c3", 8},       // pawns are never attacked this way
      {"4k1n1/8/8/6P1/8/8/8/4K3 b - - 0 1", "g8f6", -2},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1h1", 0},
  };
  // A knight going from b1 to c3 earns 8, and each enemy pawn attacking its landing square takes
  // off 10: one pawn gives 8 - 10 = -2, two give 8 - 20 = -12. The same holds for Black, whose
  // knight on f6 is hit by the pawn on g5.
  for (const Case &c : cases) {
    SearchPosition q;
    ASSERT_TRUE(load(q, c.fen));
    EXPECT_EQ(quiet_move_bonus(move_of(c.move), q.board()), c.bonus) << c.fen << " " << c.move;
  }
}

TEST_F(OrderingTest, CheapestAttacker) {
  struct Case {
    const char *fen;
    const char *square;
    int kind;
  } cases[] = {
      {"k7/8/8/3p4/4N3/5n2/8/K7 w - - 0 1", "e4", PAWN},
      {"k7/8/5n2/8/4N3/8/8/K7 w - - 0 1", "e4", KNIGHT},
      {"k3r3/8/8/8/q3N3/8/8/K7 w - - 0 1", "e4", ROOK},
      {"k7/8/8/8/q3N3/8/8/K7 w - - 0 1", "e4", QUEEN},
      {"k3r3/1b6/8/8/4N3/8/8/K7 w - - 0 1", "e4", BISHOP},  // a bishop on a diagonal answers at once
      {"8/8/8/3k4/4N3/8/8/K7 w - - 0 1", "e4", KING},
      {"k7/8/8/8/4N3/8/8/K7 w - - 0 1", "e4", 0},
      {"k7/8/8/4q3/4N3/8/8/K7 w - - 0 1", "e4", QUEEN},
      {"k7/8/8/8/3P4/8/8/K7 w - - 0 1", "e5", PAWN},  // an empty square counts as attacked by White
      {"k7/8/8/8/8/8/8/K4r1N w - - 0 1", "h1", ROOK},
  };
  for (const Case &c : cases) {
    SearchPosition q;
    ASSERT_TRUE(load(q, c.fen));
    // Squares are numbered by row from the eighth rank down, so e5 is 3 * 8 + 4 = 28 and splits
    // into file 4, row 3.
    int s = square_of(c.square);
    EXPECT_EQ(cheapest_attacker(q.board(), s % 8, s / 8), c.kind) << c.fen;
  }
}

TEST_F(OrderingTest, SelectionKeepsTheEarliestOfEqualScores) {
  MoveRec *list = ply_moves(5);
  const int order_scores[5] = {5, 7, 7, 3, 7};
  for (int i = 0; i < 5; ++i) {
    list[i] = MoveRec{};
    // The file serves as a tag that shows where each entry started after the selection has moved
    // it.
    list[i].from_file = i;
    list[i].score = order_scores[i];
  }
  int picked[5];
  for (int i = 0; i < 5; ++i) {
    // Each call chooses among entries i to 4 and puts its choice at i, leaving earlier picks
    // alone. The three sevens therefore come out as 1, 2, 4, followed by the five and the three.
    select_move(5, i, 5);
    picked[i] = list[i].from_file;
  }
  const int expected[5] = {1, 2, 4, 0, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(picked[i], expected[i]) << i;
}

TEST_F(OrderingTest, HistoryAndKillers) {
  SearchState &s = search_state;
  int e2 = square_of("e2"), e4 = square_of("e4"), d2 = square_of("d2"), d4 = square_of("d4");
  update_history(move_of("e2e4"), 3, 0, 4);
  EXPECT_EQ(s.history[e2][e4], 4);
  EXPECT_EQ(s.killer1[3].from, e2);
  EXPECT_EQ(s.killer1[3].to, e4);
  update_history(move_of("d2d4"), 3, 1, 2);  // quiescence: killers only
  EXPECT_EQ(s.history[d2][d4], 0);
  EXPECT_EQ(s.killer1[3].from, d2);
  EXPECT_EQ(s.killer2[3].from, e2);
  // Repeating the first killer must not push it into second place as well, or e2e4 would be lost.
  // History still grows, since this call is not from quiescence.
  update_history(move_of("d2d4"), 3, 0, 2);  // already the first killer
  EXPECT_EQ(s.history[d2][d4], 2);
  EXPECT_EQ(s.killer2[3].from, e2);
  // Killers belong to one ply, so the next ply's slot is still empty.
  EXPECT_EQ(s.killer1[4].from, 0);
}

TEST_F(OrderingTest, TryMoveCountsNodesAndRestoresTheBoard) {
  ASSERT_TRUE(load(p, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
  count = gen_moves(p.board(), WHITE, 1, 1, nullptr, 1, 0);
  // The counter is zeroed just before ordering, so it ends equal to the list's length only if each
  // move is tried exactly once.
  search_state.node_count = 0;
  order_moves(0, count, ply_table.ply[0], p.board(), 0);
  EXPECT_EQ(search_state.node_count, count);
  EXPECT_EQ(std::memcmp(&p.board(), &p.fen.board, sizeof(Board)), 0);
  // The byte comparison covers the loaded board, and this also checks that the board's own records
  // agree with one another after all the trial moves.
  EXPECT_TRUE(board_is_consistent(p.board()));
}

}  // namespace
