// The book read at start-up and the position text of "dfen".
#include <string>

#include "e2e/run.h"

namespace {
const std::string BANNER = "Varnholt Version 8.0.  Windows version, possibly modified by Tessmark.\n";
const std::string WELCOME = "\n\nWelcome to Varnholt v8.0!\n-------------------------\n";
const std::string PROMPT_1W = "\n[1]W:>";
const std::string START_KEY = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const std::string E4_KEY = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
}  // namespace

TEST(BookStartup, LoadsTheBookBeforeTheWelcome) {
  RunResult r = run_program("quit\n", {.files = {{"book.dat", START_KEY + "\ne2e4{3} d2d4{1}\n" + E4_KEY +
                                                                   "\ne7e5{12} c7c5{30} e7e6{0}\n#END#\n"}}});
  EXPECT_EQ(r.out, BANNER + "Loading opening book ... 2 Positions Loaded OK\n" + WELCOME + PROMPT_1W + GOODBYE);
}

TEST(BookStartup, MalformedMoveIsNamedAndTheRestLoads) {
  RunResult r = run_program("quit\n", {.files = {{"book.dat", START_KEY + "\ne2e4{3} e2e9{1}\n" + E4_KEY +
                                                                   "\ne7e5{12}\n#END#\n"}}});
  EXPECT_EQ(r.out, BANNER + "Loading opening book ... \nSkipped malformed book move \"e2e9{1}\" on line 2 of " +
                       "\"book.dat\"\n2 Positions Loaded OK\n" + WELCOME + PROMPT_1W + GOODBYE);
}

TEST(BookStartup, JunkBookDoesNotStopTheProgram) {
  std::string junk("\x00\xff\r\n{}}{#\n\n\x7f", 11);
  for (int i = 0; i < 200; ++i) junk += static_cast<char>((i * 37) % 256);
  RunResult r = run_program("dfen\nquit\n", {.files = {{"book.dat", junk}}});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains_in_order(r.out, {"Loading opening book ... ", " Positions Loaded OK\n", WELCOME,
                                        "FEN is: " + START_KEY + "\n", GOODBYE}));
}

TEST(Dfen, PrintsThePositionTextAtTheStart) {
  for (const char *word : {"dfen", "DFEN"}) {
    RunResult r = run_program(std::string(word) + "\nquit\n");
    EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + PROMPT_1W + "FEN is: " + START_KEY + "\n" + PROMPT_1W + GOODBYE)
        << word;
  }
}

namespace {
// After 1. e4 the book knows two replies; the seed draws e7e5, its 75 per cent.
const std::string E4_BOOK = E4_KEY + "\ne7e5{3} c7c5{1}\n#END#\n";
}  // namespace

TEST(BookMoves, ComputerRepliesFromTheBookAtThePrompt) {
  RunResult r = run_program("black\ne2e4\nquit\n", {.files = {{"book.dat", E4_BOOK}}});
  EXPECT_TRUE(contains_in_order(r.out, {"\n[1]B:>Thinking \nBest = E7 - E5 <Book 75%>\n\nCurrent Position\n",
                                        "\n[2]W:>"}));
}

TEST(BookMoves, XboardModeSwitchesTheBookOnAndMarksTheMove) {
  RunResult r = run_program("xboard\nnew\ne2e4\nquit\n", {.args = {"NOBOOK"}, .files = {{"book.dat", E4_BOOK}}});
  EXPECT_TRUE(contains_in_order(r.out, {"\nmove e7e5 <book 75%>\n", GOODBYE}));
}

TEST(BookMoves, SearchMovesWhenTheBookHasNothingToPlay) {
  struct Case {
    std::vector<std::string> args;
    std::string book;
  };
  const std::vector<Case> cases = {
      {{"NOBOOK"}, E4_BOOK},
      {{}, E4_KEY + "\ne7e5{0} c7c5{0}\n#END#\n"},
      {{}, E4_KEY + "\ne7e4{1}\n#END#\n"},  // a hand-edited move that is not legal
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"D2", "L0"});
    RunResult r = run_program("black\ne2e4\nquit\n", {.args = args, .files = {{"book.dat", c.book}}});
    EXPECT_TRUE(contains_in_order(r.out, {"\n[1]B:>Thinking [20 Moves]", "\nBest = ", "\n[2]W:>"})) << c.book;
    EXPECT_EQ(r.out.find("<Book"), std::string::npos) << c.book;
  }
}
