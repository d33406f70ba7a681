// The endgame evaluators and their scorers.
#include <gtest/gtest.h>

#include "eval/endgames.h"
#include "eval/pieces.h"
#include "eval_board.h"

namespace {

using EvalEndgames = EvalTest;

TEST_F(EvalEndgames, PassedScanCountsEveryEnemyPawnAhead) {
  struct Case {
    const char *fen;
    int expected;
  };
  const Case cases[] = {
      {"4k3/8/8/8/4P3/8/8/4K3", 16},    {"4k3/8/3p4/8/4P3/8/8/4K3", 5},
      {"4k3/8/3p1p2/8/4P3/8/8/4K3", 3}, {"4k3/3p4/3p4/8/4P3/8/8/4K3", 3},
      {"4k3/8/4p3/8/4P3/8/8/4K3", 0},   {"4k3/8/8/8/4P3/8/4p3/4K3", 16},
  };
  for (const Case &c : cases) EXPECT_EQ(passed_scan(position(c.fen), 4, 4, WHITE), c.expected) << c.fen;
  EXPECT_EQ(passed_scan(position("4k3/8/8/4p3/8/3P4/8/4K3"), 4, 3, BLACK), 5);
}

TEST_F(EvalEndgames, PawnPressure) {
  EXPECT_EQ(pawn_pressure(position("8/8/8/4k3/4P3/8/8/4K3"), WHITE, 4, 4), 1);
  EXPECT_EQ(pawn_pressure(position("8/8/8/3pk3/4P3/8/8/4K3"), WHITE, 4, 4), 2);
  EXPECT_EQ(pawn_pressure(position("8/8/8/3pk3/4P3/3P4/8/4K3"), WHITE, 4, 4), 1);
  EXPECT_EQ(pawn_pressure(position("8/8/8/3pk3/4P3/3PK3/8/8"), WHITE, 4, 4), 0);
  EXPECT_EQ(pawn_pressure(position("8/8/8/3pk3/4P3/3PK3/8/8"), BLACK, 3, 3), 1 - 1);
}

TEST_F(EvalEndgames, UnreachablePasserInAPawnEnding) {
  Board b = position("7k/8/8/8/P7/8/8/4K3");
  // 104, passed +4 +32 +4 +12, own king -8, out of reach +18 +400 +4, kings +8.
  EXPECT_EQ(endgame_pawn(b, WHITE, 0, 4, 0), 578);
  EXPECT_GE(endgame_pawn(b, WHITE, 0, 4, 0), 400 + eval_tables.passer_weight[4]);
  EXPECT_EQ(pawn_ending(WHITE, b, node_of(b)), 578 + 4 + 8);
  EXPECT_EQ(defsc(WHITE, b, node_of(b)), 590);
  EXPECT_EQ(defsc(BLACK, b, node_of(b)), -590);
}

TEST_F(EvalEndgames, EnemyKingOnTheForwardSquare) {
  // e4 against a king on e5: the pawn ending charges 22, the piece endings 11.
  EXPECT_EQ(endgame_pawn(position("8/8/8/4k3/4P3/8/8/4K3"), WHITE, 4, 4, 1), 92);
  Board rook = position("r7/8/8/4k3/4P3/8/8/4K3");
  Board bishop = position("b7/8/8/4k3/4P3/8/8/4K3");
  Board knight = position("n7/8/8/4k3/4P3/8/8/4K3");
  EXPECT_EQ(rook_end_pawn(rook, WHITE, 4, 4, node_of(rook), 0), 122);
  EXPECT_EQ(bishop_end_pawn(bishop, WHITE, 4, 4, node_of(bishop), 0), 100);
  EXPECT_EQ(knight_end_pawn(knight, WHITE, 4, 4, node_of(knight), 0), 100);
  Board rook_black = mirrored(rook);
  EXPECT_EQ(rook_end_pawn(rook_black, BLACK, 4, 3, node_of(rook_black), 0), 122);
  // An enemy rook on the forward square costs the same 11.
  Board rook_ahead = position("7k/8/8/4r3/4P3/8/8/4K3");
  Board rook_aside = position("7k/8/8/3r4/4P3/8/8/4K3");
  EXPECT_EQ(rook_end_pawn(rook_ahead, WHITE, 4, 4, node_of(rook_ahead), 0) -
                rook_end_pawn(rook_aside, WHITE, 4, 4, node_of(rook_aside), 0),
            -11);
}

TEST_F(EvalEndgames, PieceEndingPawnsFallBackWithoutTheEnemyPiece) {
  Board b = position("7k/8/8/8/P7/8/8/4K3");
  const int base = endgame_pawn(b, WHITE, 0, 4, -1);
  EXPECT_EQ(rook_end_pawn(b, WHITE, 0, 4, node_of(b), -1), base);
  EXPECT_EQ(bishop_end_pawn(b, WHITE, 0, 4, node_of(b), -1), base);
  EXPECT_EQ(knight_end_pawn(b, WHITE, 0, 4, node_of(b), -1), base);
  EXPECT_EQ(base, 578 - 16);  // a nonzero pressure counts as near
}

TEST_F(EvalEndgames, OutsidePassers) {
  Board b = position("8/8/8/4k3/P6P/8/8/4K3");
  EvalNode n = node_of(b);
  int pieces = endgame_pawn(b, WHITE, 0, 4, 0) + endgame_pawn(b, WHITE, 7, 4, 0) + king_centre(b, WHITE, 4, 7) -
               king_centre(b, BLACK, 4, 3);
  EXPECT_EQ(pawn_ending(WHITE, b, n), pieces + 11 * 11);
  // A black pawn ahead on the b-file holds the a-pawn's inner side.
  Board held = position("8/1p6/8/4k3/P6P/8/8/4K3");
  int held_pieces = endgame_pawn(held, WHITE, 0, 4, 0) + endgame_pawn(held, WHITE, 7, 4, 0) -
                    endgame_pawn(held, BLACK, 1, 1, 0) + king_centre(held, WHITE, 4, 7) -
                    king_centre(held, BLACK, 4, 3);
  EXPECT_EQ(pawn_ending(WHITE, held, node_of(held)), held_pieces + 10 * 10);
}

TEST_F(EvalEndgames, KingCentre) {
  EXPECT_EQ(king_centre(position("4k3/8/8/8/4K3/3PPP2/8/8"), WHITE, 4, 4), 16 + 18);
  EXPECT_EQ(king_centre(position("8/8/3ppp2/4k3/8/8/8/4K3"), BLACK, 4, 3), 16 + 18);
  EXPECT_EQ(king_centre(position("8/8/8/4k3/4K3/8/3PPP2/8"), WHITE, 4, 4), 16);  // pawns not right behind
}

TEST_F(EvalEndgames, RookEndingScorers) {
  struct Case {
    const char *fen, *rook;
    int expected;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3", "a1", 516},   {"4k3/p7/8/8/8/8/8/R3K3", "a1", 510},
      {"4k3/8/8/8/P7/8/8/R3K3", "a1", 546},  {"4k3/8/R7/8/P7/8/8/4K3", "a6", 516},
      {"4k3/1p6/8/8/P7/8/8/R3K3", "a1", 516}, {"4k3/p7/8/8/P7/8/8/R3K3", "a1", 494},
  };
  for (const Case &c : cases)
    EXPECT_EQ(rook_end_rook(position(c.fen), WHITE, file_of(c.rook), row_of(c.rook)), c.expected) << c.fen;

  Board b = position("7k/8/8/8/3K4/8/8/r6R");
  EvalNode n = node_of(b);
  EXPECT_EQ(rook_end_king(b, WHITE, 3, 4, n), 8 * 4);
  n.material = 21;
  EXPECT_EQ(rook_end_king(b, WHITE, 3, 4, n), 2 * 4);
  Board bare = position("7k/8/8/8/3K4/8/8/7R");
  EXPECT_EQ(rook_end_king(bare, WHITE, 3, 4, node_of(bare)), 16 + 3 * (6 - 8));
  Board boxed = position("7k/8/8/8/8/8/5PPP/6KR");
  EXPECT_EQ(rook_end_king(boxed, WHITE, 6, 7, node_of(boxed)), 4 * -1 + 3 * (6 - 8) - 6);
}

TEST_F(EvalEndgames, RookEndings) {
  struct Case {
    const char *fen;
    int cut_off;
  };
  // The bare king below the last white rook's row pays 58, else 50.
  const Case cases[] = {{"4k3/8/8/8/8/8/8/R3K3", 58}, {"R3k3/8/8/8/8/8/8/4K3", 50}};
  for (const Case &c : cases) {
    Board b = position(c.fen);
    EvalNode n = node_of(b);
    int rf = file_of(c.fen[0] == 'R' ? "a8" : "a1"), rr = c.fen[0] == 'R' ? 0 : 7;
    int expected = rook_end_rook(b, WHITE, rf, rr) + rook_end_king(b, WHITE, 4, 7, n) -
                   rook_end_king(b, BLACK, 4, 0, n) - 12 + 12 + c.cut_off + 10000;
    EXPECT_EQ(rook_ending(WHITE, b, n), expected) << c.fen;
    EXPECT_EQ(rook_ending(BLACK, b, n), -expected) << c.fen;
  }
}

TEST_F(EvalEndgames, MinorPieceScorers) {
  EvalNode n;
  n.material = 10;
  EXPECT_EQ(bishop_end_bishop(4, 4, n), 8 + 380 - 10);
  Board b = position("4k3/8/8/8/4N3/8/8/4K3");
  n = node_of(b);
  n.material = 10;
  n.white_material = 10;
  EXPECT_EQ(knight_end_knight(b, WHITE, 4, 4, n), 12 + 260 + 10 + 4 * (5 - 4));
}

TEST_F(EvalEndgames, BishopEndingsAgainstABareKing) {
  Board lone = position("4k3/8/8/8/8/8/8/1B2K3");
  EXPECT_EQ(bishop_ending(WHITE, lone, node_of(lone)), 0);
  Board one_pawn = position("4k3/8/8/8/8/8/P7/1B2K3");
  EXPECT_GT(defsc(WHITE, one_pawn, node_of(one_pawn)), 9000);
  EXPECT_LT(defsc(BLACK, one_pawn, node_of(one_pawn)), -9000);
  Board two_pawns = position("4k3/8/8/8/8/8/PP6/1B2K3");
  int two = defsc(WHITE, two_pawns, node_of(two_pawns));
  EXPECT_GE(two, 0);
  EXPECT_LT(two, 9000);
  // A lone bishop cannot win against a pawn: cut to 0.
  Board against_pawn = position("8/8/p7/8/8/2k5/8/1B2K3");
  EXPECT_EQ(defsc(WHITE, against_pawn, node_of(against_pawn)), 0);
}

TEST_F(EvalEndgames, KnightEndings) {
  Board two = position("4k3/8/8/8/8/8/8/1N2KN2");
  EXPECT_GT(defsc(WHITE, two, node_of(two)), 9000);
  EXPECT_GT(knight_ending(WHITE, two, node_of(two)), 9000);
  Board one = position("4k3/8/8/8/8/8/8/1N2K3");
  EXPECT_EQ(knight_ending(WHITE, one, node_of(one)), 0);
  Board each = position("4k1n1/8/8/8/8/8/8/1N2K3");
  EXPECT_EQ(knight_ending(WHITE, each, node_of(each)), 0);
  // Knight against a pawn: White cannot win, the score is cut to 0.
  Board against_pawn = position("8/8/p7/8/8/2k5/8/1N2K3");
  EXPECT_EQ(defsc(WHITE, against_pawn, node_of(against_pawn)), 0);
  EXPECT_EQ(defsc(BLACK, mirrored(against_pawn), mirrored(node_of(against_pawn))), 0);
}

}  // namespace
