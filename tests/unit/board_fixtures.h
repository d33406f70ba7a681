// Small builders for board tests: a position from FEN, a move from squares.
#pragma once
#include <gtest/gtest.h>

#include "board/moves.h"
#include "board/setup.h"

inline FenPosition fen(const char *text) {
  FenPosition p{};
  EXPECT_TRUE(read_fen(text, p)) << text;
  return p;
}

inline MoveRec test_move(int ff, int fr, int tf, int tr, int castle = 0, int ep = 0, int promote = 0) {
  MoveRec m{};
  m.from_file = ff;
  m.from_row = fr;
  m.to_file = tf;
  m.to_row = tr;
  m.castle = castle;
  m.ep = ep;
  m.promote = promote;
  return m;
}
