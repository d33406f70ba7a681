// The xboard commands that only set numbers: the field reader, the clocks
// from the interface, and the depth and time settings.
#include <gtest/gtest.h>

#include "front/xboard.h"

TEST(XboardFields, FieldNumberReadsTheKthBlankSeparatedField) {
  struct Case {
    const char *line;
    int k;
    int value;
  } cases[] = {
      {"time 30000", 1, 30000}, {"sd 8", 1, 8},   {"sd", 1, 0},        {"sd  8", 1, 0},  // empty field 1
      {"st 2 9", 1, 2},         {"st 2 9", 2, 9}, {"level 40 1 7", 4, 0},
      {"level 40 1 0", 3, 0}, {"sd 1x", 1, 1 * 10 + ('x' - '0')},
  };
  for (const Case &c : cases) EXPECT_EQ(parse_field_number(c.line, c.k), c.value) << c.line << " field " << c.k;
  // "level" itself is field 0: its letters count as digits too.
  EXPECT_NE(parse_field_number("level", 0), 0);
}

TEST(XboardClocks, TimeAndOtimSetTheClocksOfTheSideToMoveAndTheOther) {
  FrontState fs;
  time_command(fs, "time 30000");
  EXPECT_EQ(fs.game.clock_white, 300);
  time_command(fs, "otim 3600");
  EXPECT_EQ(fs.game.clock_black, 36);
  EXPECT_EQ(fs.settings.timer_on, 1);

  FrontState out_of_range;
  time_command(out_of_range, "time 99");           // 0 seconds: ignored
  time_command(out_of_range, "OTIM 3000000");      // 30000 seconds: ignored
  EXPECT_EQ(out_of_range.game.clock_white, 300);
  EXPECT_EQ(out_of_range.game.clock_black, 300);
  EXPECT_EQ(out_of_range.settings.timer_on, 1);    // but the clocks run
  apply_xboard_clocks(out_of_range);
  EXPECT_EQ(out_of_range.game.clock_white, 300);
}

TEST(XboardClocks, OwnAndOpponentTimeGoToTheComputersSideWhenItsMoveStarts) {
  // The interface sends its clocks while its own side is to move, then its
  // move: the computer (now to move) must get "time", not "otim".
  FrontState fs;
  time_command(fs, "time 6000");
  time_command(fs, "otim 5769");
  EXPECT_EQ(fs.game.clock_white, 60);
  fs.game.side_to_move = 2;
  apply_xboard_clocks(fs);
  EXPECT_EQ(fs.game.clock_black, 60);
  EXPECT_EQ(fs.game.clock_white, 57);
  // Applied once: the running clocks are left alone at the next move.
  fs.game.clock_black = 41;
  apply_xboard_clocks(fs);
  EXPECT_EQ(fs.game.clock_black, 41);
}

TEST(XboardSettings, SdAndStKeepOnlyNumbersInRange) {
  FrontState fs;
  struct Case {
    const char *line;
    int depth;
    int limit;
  } cases[] = {{"sd 3", 3, 10}, {"sd 2", 3, 10}, {"sd 50", 3, 10}, {"sd 49", 49, 10},
               {"st 1", 49, 10}, {"st 2", 49, 2}, {"st 3601", 49, 2}, {"stop", 49, 2}};
  for (const Case &c : cases) {
    if (c.line[1] == 'd') sd_command(fs, c.line);
    else st_command(fs, c.line);
    EXPECT_EQ(fs.settings.search_depth, c.depth) << c.line;
    EXPECT_EQ(fs.settings.time_limit, c.limit) << c.line;
  }
}

TEST(XboardClocks, LevelKeepsTheMovesPerControlAndTheIncrementForTheTournamentSetting) {
  struct Case {
    const char *line;
    int moves, increment_ms;
  } cases[] = {
      {"level 0 0:20 0.2", 0, 200}, {"level 40 5 0", 40, 0},     {"level 0 2 1.5", 0, 1500},
      {"level 0 1 12", 0, 12000},   {"level 30 0:30 0.05", 30, 50}, {"level  0  3  2", 0, 2000},
  };
  for (const Case &c : cases) {
    clear_xboard_clocks();
    FrontState fs;
    level_command(fs, c.line);
    EXPECT_EQ(xboard_clocks.level_moves, c.moves) << c.line;
    EXPECT_EQ(xboard_clocks.level_increment_ms, c.increment_ms) << c.line;
  }
  // Lines without all three fields change nothing; a new game keeps the control.
  FrontState fs;
  level_command(fs, "level 40 5 3");
  for (const char *line : {"level", "level 40", "level 40 5"}) level_command(fs, line);
  clear_xboard_clocks();
  EXPECT_EQ(xboard_clocks.level_moves, 40);
  EXPECT_EQ(xboard_clocks.level_increment_ms, 3000);
  // "time" keeps its centiseconds as sent.
  time_command(fs, "time 2345");
  EXPECT_EQ(xboard_clocks.own_centis, 2345);
  xboard_clocks = XboardClocks{};
}
