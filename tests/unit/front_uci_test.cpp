// The UCI front end's arithmetic: the time of a move from the GUI's clock,
// and the table size for a Hash value.
#include <gtest/gtest.h>

#include "front/uci.h"

TEST(UciBudget, FromTheClockIncrementMovesToGoAndMovetime) {
  struct Case {
    const char *what;
    long long own, inc;
    int movestogo;
    long long movetime;
    int overhead;
    long long target, hard;
  };
  const Case cases[] = {
      // (10000 - 30) / 20 + 75 = 573; at most four times that, and a third of the clock.
      {"10 s + 0.1 s", 10000, 100, 0, -1, 30, 573, 2292},
      {"sudden death", 10000, 0, 0, -1, 30, 498, 1992},
      {"a third of the clock at most", 3000, 2000, 0, -1, 0, 1000, 1000},
      // 59970 * 3 / 80 = 2248.
      {"40 moves in 60 s", 60000, 0, 40, -1, 30, 2248, 8992},
      {"two moves to go: a third of the clock", 2000, 0, 2, -1, 0, 666, 666},
      {"the last move of a control: three quarters", 2000, 0, 1, -1, 0, 1500, 1500},
      {"the overhead eats the clock", 20, 0, 0, -1, 30, 1, 1},
      {"movetime wins over the clock", 10000, 100, 0, 500, 30, 470, 470},
      {"movetime shorter than the overhead", -1, 0, 0, 10, 30, 1, 1},
      {"no clock", -1, 0, 0, -1, 30, -1, -1},
  };
  for (const Case &c : cases) {
    const UciBudget b = uci_budget(c.own, c.inc, c.movestogo, c.movetime, c.overhead);
    EXPECT_EQ(b.target, c.target) << c.what;
    EXPECT_EQ(b.hard, c.hard) << c.what;
    EXPECT_LE(b.target, b.hard) << c.what;
  }
}

TEST(UciHash, MegabytesBecomeTheLargestTableThatFits) {
  // The table holds 2^n kbytes: 16 MB is n = 14, the console's default.
  const int expected[][2] = {{1, 10}, {2, 11}, {3, 11}, {16, 14}, {20, 14}, {32, 15}, {63, 15}, {64, 16}};
  for (const auto &e : expected) EXPECT_EQ(uci_hash_size(e[0]), e[1]) << e[0] << " MB";
}
