// The evaluation tables after start-up scaling.
#include <gtest/gtest.h>

#include "eval_board.h"

namespace {

using EvalTablesTest = EvalTest;

TEST_F(EvalTablesTest, CentreAndEdgeWeights) {
  const EvalTables &t = eval_tables;
  EXPECT_EQ(t.edge_weight[sq("a8")], 10);
  EXPECT_EQ(t.edge_weight[sq("h1")], 10);
  EXPECT_EQ(t.edge_weight[sq("a4")], 0);
  EXPECT_EQ(t.edge_weight[sq("d5")], -8);
  EXPECT_EQ(t.edge_weight[sq("b7")], 0);
  EXPECT_EQ(t.edge_weight[sq("d7")], -4);
  EXPECT_EQ(t.centre_weight[sq("e4")], 4);
  EXPECT_EQ(t.centre_weight[sq("h1")], -2);
  EXPECT_EQ(t.centre_weight[sq("c6")], 2);
  // Square 0 is a8 and 63 is h1, so 63 - s turns the board by half a turn, while (7 - s / 8) * 8 +
  // s % 8 mirrors the rows and keeps the file. For d7, s is 11 and the mirror is 51, which is d2,
  // so d2 must also weigh -4.
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(t.centre_weight[s], t.centre_weight[63 - s]);
    EXPECT_EQ(t.edge_weight[s], t.edge_weight[(7 - s / 8) * 8 + s % 8]);
  }
}

TEST_F(EvalTablesTest, WeightsByRowAndFile) {
  const EvalTables &t = eval_tables;
  // The contested weights are two thirds of the passer weights, cut to whole numbers: 100 gives
  // 66, 20 gives 13, 8 gives 5 and 4 gives 2.
  const int contested[8] = {66, 33, 13, 5, 2, 0, 0, 0};
  const int passer[8] = {100, 50, 20, 8, 4, 0, 0, 0};
  const int queen[8] = {0, 12, 20, 24, 24, 20, 12, 0};
  const int file2[8] = {12, 6, 0, -4, -4, 0, 6, 12};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t.passer_weight_contested[i], contested[i]);
    EXPECT_EQ(t.passer_weight[i], passer[i]);
    EXPECT_EQ(t.early_queen_weight[i], queen[i]);
    EXPECT_EQ(t.pawn_file_weight2[i], file2[i]);
  }
}

TEST_F(EvalTablesTest, PieceValuesGiveTheKingNothingInTheScaledScales) {
  // The index is the piece code without its colour: 0 empty, 1 pawn, 2 rook, 3 knight, 4 bishop, 5
  // queen, 6 king.
  const int v[7] = {0, 1, 5, 3, 3, 9, 1000};
  const int v10[7] = {0, 10, 50, 30, 30, 90, 0};
  const int v100[7] = {0, 100, 500, 300, 300, 900, 0};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(eval_tables.piece_value[k], v[k]);
    EXPECT_EQ(eval_tables.piece_value10[k], v10[k]);
    EXPECT_EQ(eval_tables.piece_value100[k], v100[k]);
  }
}

TEST_F(EvalTablesTest, PieceSquareTablesAreScaledOnceOnly) {
  init_eval_tables();  // a second call must not scale again
  const EvalTables &t = eval_tables;
  EXPECT_EQ(t.pawn_square[sq("e2")], -16);
  EXPECT_EQ(t.knight_square[sq("a1")], -12);
  EXPECT_EQ(t.rook_square[sq("c7")], 14);
  EXPECT_EQ(t.rook_square[sq("a1")], -10);
  EXPECT_EQ(t.bishop_square[sq("d1")], -18);
  EXPECT_EQ(t.queen_square[sq("a1")], -4);
  // Index 8 + f walks row 1, the seventh rank; 0 to 7 and 56 to 63 are the end ranks, where no
  // pawn can stand.
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(t.queen_square[8 + f], 12);
    EXPECT_EQ(t.pawn_square[f], 0);
    EXPECT_EQ(t.pawn_square[56 + f], 0);
  }
}

}  // namespace
