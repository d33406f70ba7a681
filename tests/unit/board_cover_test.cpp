// Cover maps of single pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/cover.h"

namespace {

int sq(const char *name) { return square_index(name[0] - 'a', '8' - name[1]); }

struct Map {
  std::int32_t w[64] = {};
};

// Every marked square as "e3=1 e4=1 ..." in board order, for readable failures.
std::string marks(const Map &m) {
  std::string out;
  for (int i = 0; i < 64; ++i) {
    if (m.w[i] == 0) continue;
    if (!out.empty()) out += ' ';
    out += static_cast<char>('a' + i % 8);
    out += static_cast<char>('8' - i / 8);
    out += '=' + std::to_string(m.w[i]);
  }
  return out;
}

Board empty_board() {
  Board b{};
  return b;
}

Map cover_at(const Board &b, const char *square) {
  Map m;
  int i = sq(square);
  cover_piece(b.sq[i], i % 8, i / 8, b, m.w);
  return m;
}

}  // namespace

TEST(Cover, InitialPositionPieces) {
  Board b = reset_board();
  struct Case {
    const char *square;
    const char *expected;
  } cases[] = {
      {"e2", "e4=1 d3=2 e3=1 f3=2"},
      {"a1", "a2=2 b1=2"},
      {"g1", "f3=1 h3=1 e2=2"},
      {"e1", "d2=2 e2=2 f2=2 d1=2 f1=2"},
      {"d1", "c2=2 d2=2 e2=2 c1=2 e1=2"},
      {"c1", "b2=2 d2=2"},
      {"e7", "d6=2 e6=1 f6=2 e5=1"},
      {"b8", "d7=2 a6=1 c6=1"},
  };
  for (const Case &c : cases) EXPECT_EQ(marks(cover_at(b, c.square)), c.expected) << c.square;
}

TEST(Cover, PawnsBlockedCapturingAndAtTheEdge) {
  Board b = empty_board();
  b.sq[sq("a2")] = 1;   // double step blocked two squares ahead
  b.sq[sq("a4")] = -3;
  b.sq[sq("b3")] = -1;  // enemy on the diagonal
  b.sq[sq("h7")] = -1;  // Black pawn: single step blocked by an own piece
  b.sq[sq("h6")] = -2;
  b.sq[sq("g6")] = 1;
  b.sq[sq("d5")] = 1;   // off the start row: single step only
  EXPECT_EQ(marks(cover_at(b, "a2")), "a3=1 b3=1");
  EXPECT_EQ(marks(cover_at(b, "h7")), "g6=1");
  EXPECT_EQ(marks(cover_at(b, "d5")), "c6=2 d6=1 e6=2");
  EXPECT_EQ(marks(cover_at(b, "b3")), "a2=1 b2=1 c2=2");  // Black pawn moving down
}

TEST(Cover, SlidersStopAtTheFirstPieceAndMarkItByColour) {
  Board b = empty_board();
  b.sq[sq("d4")] = 5;
  b.sq[sq("d6")] = -1;  // enemy: marked 1, line stops
  b.sq[sq("f4")] = 3;   // own: marked 2, line stops
  b.sq[sq("b2")] = -6;  // enemy king: still just a square the queen reaches
  Map m = cover_at(b, "d4");
  EXPECT_EQ(m.w[sq("d6")], 1);
  EXPECT_EQ(m.w[sq("d7")], 0);
  EXPECT_EQ(m.w[sq("f4")], 2);
  EXPECT_EQ(m.w[sq("g4")], 0);
  EXPECT_EQ(m.w[sq("b2")], 1);
  EXPECT_EQ(m.w[sq("a1")], 0);
  EXPECT_EQ(m.w[sq("a4")], 1);
  EXPECT_EQ(m.w[sq("h8")], 1);
  EXPECT_EQ(m.w[sq("d1")], 1);
  EXPECT_EQ(m.w[sq("e6")], 0);  // no knight jumps
  int marked = 0;
  for (std::int32_t w : m.w) marked += w != 0;
  EXPECT_EQ(marked, 2 + 3 + 3 + 2 + 4 + 3 + 3 + 2);  // up, down, left, right, then the diagonals
}

TEST(Cover, RoutinesLeaveUnmarkedSquaresAlone) {
  Board b = empty_board();
  b.sq[sq("a1")] = 6;
  Map m;
  for (std::int32_t &w : m.w) w = 7;
  cover_king(WHITE, 0, 7, b, m.w);
  EXPECT_EQ(m.w[sq("a2")], 1);
  EXPECT_EQ(m.w[sq("b2")], 1);
  EXPECT_EQ(m.w[sq("b1")], 1);
  EXPECT_EQ(m.w[sq("a1")], 7);
  EXPECT_EQ(m.w[sq("c3")], 7);
}

TEST(Cover, KnightInTheCornerAndEmptySquare) {
  Board b = empty_board();
  b.sq[sq("h8")] = -3;
  b.sq[sq("g6")] = -1;
  EXPECT_EQ(marks(cover_at(b, "h8")), "f7=1 g6=2");
  EXPECT_EQ(marks(cover_at(b, "a5")), "");
}

TEST(DangerMap, InitialPositionCountsBothSides) {
  Board b = reset_board();
  count_pieces(b);
  DangerMap white = danger_map(WHITE, b);
  DangerMap black = danger_map(BLACK, b);
  struct Case {
    const char *square;
    int count;
  } cases[] = {{"e3", 2}, {"c3", 3}, {"e4", 0}, {"c6", -3}, {"h3", 2}, {"d2", 4}, {"e8", -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(white[static_cast<std::size_t>(sq(c.square))], c.count) << c.square;
    EXPECT_EQ(black[static_cast<std::size_t>(sq(c.square))], -c.count) << c.square;
  }
}

TEST(DangerMap, PinnedPieceCountsOnlyTowardsAKing) {
  // The e2 knight is pinned by the e8 rook; the d4 square it covers does not
  // count, the Black king it could reach on c3 would.
  Board b{};
  b.sq[sq("e1")] = 6;
  b.sq[sq("e2")] = 3;
  b.sq[sq("e8")] = -2;
  b.sq[sq("c3")] = -6;
  board_from_squares(b, b.sq);
  DangerMap m = danger_map(WHITE, b);
  EXPECT_EQ(m[static_cast<std::size_t>(sq("d4"))], 0);
  EXPECT_EQ(m[static_cast<std::size_t>(sq("g3"))], 0);
  EXPECT_EQ(m[static_cast<std::size_t>(sq("c3"))], 1);
  // The knight checks the Black king, so of the rook's squares only the
  // capture on e2 counts; the White king cannot retake into the rook's file.
  EXPECT_EQ(m[static_cast<std::size_t>(sq("e7"))], 0);
  EXPECT_EQ(m[static_cast<std::size_t>(sq("e2"))], -1);
}

TEST(DangerMap, DefendingAnOwnPieceKeepsTheEnemyCountsTrue) {
  // Black's only rook, on d8, watches d1 through the White rook there. The
  // king stepping onto d1 would stand in the rook's file, so it does not
  // count; the Black rook's capture does.
  Board b{};
  b.sq[sq("e1")] = 6;
  b.sq[sq("d1")] = 2;
  b.sq[sq("d8")] = -2;
  b.sq[sq("h8")] = -6;
  board_from_squares(b, b.sq);
  Board before = b;
  DangerMap m = danger_map(WHITE, b);
  EXPECT_EQ(m[static_cast<std::size_t>(sq("d1"))], -1);
  // A bishop pinned by that rook counts nothing, not even for the own rook
  // it defends.
  Board p{};
  p.sq[sq("e1")] = 6;
  p.sq[sq("e2")] = 4;
  p.sq[sq("d3")] = 2;
  p.sq[sq("e8")] = -2;
  p.sq[sq("a8")] = -6;
  board_from_squares(p, p.sq);
  DangerMap q = danger_map(WHITE, p);
  EXPECT_EQ(q[static_cast<std::size_t>(sq("d3"))], 0);
  EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
}
