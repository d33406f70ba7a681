// The piece scorers and the file, pawn-threat and king-safety questions.
#include <gtest/gtest.h>

#include "eval/pieces.h"
#include "eval_board.h"

namespace {

using EvalPieces = EvalTest;

EvalNode with_material(const Board &b, int material) {
  EvalNode n = node_of(b);
  n.material = material;
  return n;
}

TEST_F(EvalPieces, RooksAtTheStart) {
  Board start = position(START);
  // -10 square, 510 half-closed, -3 knight beside, -6 no free rank, -12 king.
  EXPECT_EQ(rook_score(start, WHITE, 0, 7, 78), 479);
  EXPECT_EQ(rook_score(start, BLACK, 0, 0, 78), 479);
  EXPECT_EQ(rook_score(start, BLACK, 7, 0, 78), 482);  // the white king is a file nearer
}

TEST_F(EvalPieces, RookOnAnOpenFileAndOffItsBackRank) {
  Board b = position("4k3/8/8/8/8/8/8/R3K3");
  // 520 + 3 (no enemy pawns on b) - 10 - 12 + 3 free squares.
  EXPECT_EQ(rook_score(b, WHITE, 0, 7, 5), 507);
  Board up = position("4k3/8/8/8/8/R7/8/4K3");
  // a3: table -2, open 523, king distance min(4, 5), 7 free squares; at
  // full material (7 - 5) * (78 - 62) / 2 more.
  EXPECT_EQ(rook_score(up, WHITE, 0, 5, 5), -2 + 523 - 12 + 14);
  EXPECT_EQ(rook_score(up, WHITE, 0, 5, 78), -2 + 523 - 12 + 14 - 16);
}

TEST_F(EvalPieces, FileState) {
  struct Case {
    const char *fen, *piece;
    int expected;
  };
  const Case cases[] = {
      {START, "a1", -1},
      {"4k3/8/8/8/8/8/8/R3K3", "a1", 1},
      {"4k3/p7/8/8/8/8/8/R3K3", "a1", 0},
      {"r3k3/8/8/8/8/8/8/R3K3", "a1", 1},  // the 8th rank is not looked at
      {"4k3/p7/8/8/B7/8/8/R3K3", "a1", 0},  // minor pieces are looked through
      {"r3k3/8/8/8/8/8/P7/4K3", "a8", 0},
      {"r3k3/p7/8/8/8/8/P7/4K3", "a8", -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(file_state(position(c.fen), file_of(c.piece), row_of(c.piece)), c.expected) << c.fen;
}

TEST_F(EvalPieces, PawnThreat) {
  struct Case {
    const char *fen, *piece;
    int side, expected;
  };
  const Case cases[] = {
      {"4k3/8/3p4/8/4N3/8/8/4K3", "e4", WHITE, 7},
      {"4k3/3p4/8/8/4N3/8/8/4K3", "e4", WHITE, 4},   // the double step
      {"4k3/3p4/3B4/8/4N3/8/8/4K3", "e4", WHITE, 0},  // double step blocked
      {"4k3/8/3p1p2/8/4N3/8/8/4K3", "e4", WHITE, 14},
      {"4k3/8/8/3p4/8/4N3/8/4K3", "e3", WHITE, 7},
      {"4k3/3p4/8/8/8/4N3/8/4K3", "e3", WHITE, 0},  // the double step only from e4
      {"4k3/8/3p4/4N3/8/8/8/4K3", "e6", WHITE, 0},  // rows 0..2 are never threatened
      {"4k3/8/8/4n3/8/8/3P4/4K3", "e5", BLACK, 4},
      {"4k3/8/8/4n3/8/3P4/8/4K3", "e5", BLACK, 7},
  };
  for (const Case &c : cases)
    EXPECT_EQ(pawn_threat(position(c.fen), file_of(c.piece), row_of(c.piece), c.side), c.expected) << c.fen;
}

TEST_F(EvalPieces, Knights) {
  Board start = position(START);
  // 310 + 18 material, -10 square, -10 distance to e8.
  EXPECT_EQ(knight_score(start, WHITE, 1, 7, node_of(start)), 308);
  // 260 + 4, +10 square, -6 distance, -4 in front of the d2 pawn.
  Board blocking = position("4k3/8/8/8/8/3N4/3P4/4K3");
  EXPECT_EQ(knight_score(blocking, WHITE, 3, 5, node_of(blocking)), 264);
  // Above 76 a knight in the enemy half pays rr - 7.
  Board e5 = position("4k3/8/8/4N3/8/8/8/4K3");
  EXPECT_EQ(knight_score(e5, WHITE, 4, 3, with_material(e5, 78)), 328 - 4 + 12 - 3);
}

TEST_F(EvalPieces, BishopXrayAndTheWhiteBlackDifference) {
  // b2 bishop: 6 + 325 + 44, mobility 4; the knight on d4 stands before the king.
  Board xray = position("8/8/5k2/8/3n4/8/1B6/7K");
  Board open = position("6k1/8/8/8/3n4/8/1B6/7K");
  EXPECT_EQ(bishop_score(xray, WHITE, 1, 6, node_of(xray)), 388);
  EXPECT_EQ(bishop_score(open, WHITE, 1, 6, node_of(open)), 379);
  // The same bishop for Black always pays 6 off its back rank.
  Board black = mirrored(xray);
  EXPECT_EQ(bishop_score(black, BLACK, 1, 1, node_of(black)), 388 - 6);
  // Shut in: both colours pay 6 + 5 off the back rank, only 5 on it.
  Board shut = position("4k3/8/8/8/8/P1P5/1B6/N1N1K3");
  EXPECT_EQ(bishop_score(shut, WHITE, 1, 6, node_of(shut)), 331 + 39 - 11);
  Board shut_black = mirrored(shut);
  EXPECT_EQ(bishop_score(shut_black, BLACK, 1, 1, node_of(shut_black)), 331 + 39 - 11);
  Board start = position(START);
  EXPECT_EQ(bishop_score(start, WHITE, 2, 7, node_of(start)), -16 + 325 - 5);
  EXPECT_EQ(bishop_score(start, BLACK, 2, 0, node_of(start)), -16 + 325 - 5);
}

TEST_F(EvalPieces, QueenDevelopment) {
  Board start = position(START);
  // On the back rank no development penalty at any material.
  for (int material : {78, 77, 60, 40}) EXPECT_EQ(queen_score(start, WHITE, 3, 7, with_material(start, material)), 963);
  Board out = position("rnbqkbnr/pppppppp/8/8/3P4/8/PPPQPPPP/RNB1KBNR");
  // d2: 2 + 965, -16 for four minor pieces at home, -2 tropism; then the early penalty.
  EXPECT_EQ(queen_score(out, WHITE, 3, 6, with_material(out, 78)), 949 - 12);
  EXPECT_EQ(queen_score(out, WHITE, 3, 6, with_material(out, 77)), 949 - 6);
  EXPECT_EQ(queen_score(out, WHITE, 3, 6, with_material(out, 75)), 949);
}

TEST_F(EvalPieces, KingByGamePhase) {
  Board b = position("7k/8/8/8/3K4/8/8/N6n");
  struct Case {
    int material, expected;
  };
  // d4: edge weight -8, centre weight 4.
  const Case cases[] = {{78, -8}, {57, -8}, {56, 0}, {44, 0}, {43, 4}, {31, 4}, {30, 8}, {21, 8}, {20, 16}, {6, 16}};
  for (const Case &c : cases) {
    EvalNode n = with_material(b, c.material);
    n.black_material = 10;  // keeps the kings' distance term out
    EXPECT_EQ(king_score(b, WHITE, 3, 4, n), c.expected) << c.material;
  }
}

TEST_F(EvalPieces, KingTermsOfTheEnding) {
  // Against a rook with no more material: 8 x centre, and king_safety
  // (-10 open file, doubled by the one heavy piece).
  Board rook = position("7k/8/8/8/3K4/8/8/7r");
  EvalNode n = node_of(rook);
  EXPECT_EQ(king_score(rook, WHITE, 3, 4, n), 32 - 20);
  n.white_material = 6;
  EXPECT_EQ(king_score(rook, WHITE, 3, 4, n), 16 - 20);
  // A bare enemy: the king closes in, 3 x (6 - 8).
  Board bare = position("7k/8/8/8/3K4/8/8/8");
  EvalNode m = node_of(bare);
  m.material = m.white_material = 10;
  EXPECT_EQ(king_score(bare, WHITE, 3, 4, m), 16 - 6);
  // Shut in behind three men on the next row, from material 49 down.
  Board boxed = position("4k3/8/8/8/8/8/5PPP/6K1");
  EXPECT_EQ(king_score(boxed, WHITE, 6, 7, with_material(boxed, 49)), -6);
  EXPECT_EQ(king_score(boxed, WHITE, 6, 7, with_material(boxed, 50)), 0);
}

TEST_F(EvalPieces, KingSafety) {
  struct Case {
    const char *fen;
    int expected;
  };
  // g1 behind f2 and h2: 2 men, -10 open file, +2 shield, times the heavies.
  const Case cases[] = {
      {"1kr5/8/1q6/8/8/8/5P1P/6K1", -18},
      {"1k6/8/1q6/8/8/8/5P1P/6K1", -12},
      {"1kr5/6p1/1q6/8/8/8/5P1P/6K1", 0},  // half-open: -4 only
      {"1k6/8/1b6/8/8/8/5P1P/6K1", 4},     // no heavy enemy: no open-file term
      {"1k6/8/8/8/8/6q1/5P1P/6K1", 2 * (2 - 4 - 10 + 2)},
  };
  for (const Case &c : cases) {
    Board b = position(c.fen);
    EXPECT_EQ(king_safety(b, 6, 7, WHITE), c.expected) << c.fen;
    // Weighed from the men's sets, the box gives the same.
    Men men;
    men_from_board(men, b);
    EXPECT_EQ(king_safety(b, men, 6, 7, WHITE), c.expected) << c.fen;
  }
  // Every kind of man in the box, for both kings.
  Board crowd = position("r1b1k2r/pp1nqppp/2n1pb2/8/3P4/2NBPN2/PPQ2PPP/R1B1K2R");
  Men men;
  men_from_board(men, crowd);
  for (int side = WHITE; side <= BLACK; ++side)
    EXPECT_EQ(king_safety(crowd, men, 4, side == WHITE ? 7 : 0, side),
              king_safety(crowd, 4, side == WHITE ? 7 : 0, side));
}

}  // namespace
