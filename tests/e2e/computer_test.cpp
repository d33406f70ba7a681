// The computer's move through the real program: shown or played, hints,
// automatic play, game ends, the draw answer and resignation.
#include <string>
#include <vector>

#include "e2e/run.h"

namespace {
// Untimed searches of a fixed number of iterations repeat exactly.
const std::vector<std::string> UNTIMED = {"D3", "L0"};

std::string moves(const std::string &list) {
  std::string lines;
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find(' ', at);
    if (end == std::string::npos) end = list.size();
    lines += list.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return lines;
}

// 1.e4 e5 2.Bc4 Nc6 3.Qh5 Nf6: White mates with Qxf7.
const char *const MATE_IN_ONE = "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6";
// Fool's mate: White is mated.
const char *const FOOLS_MATE = "f2f3 e7e5 g2g4 d8h4";
// The shortest known stalemate: Black to move has none.
const char *const STALEMATE = "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6 c8e6";

// Everything traded off: bare kings, Black to move.
const char *const BARE_KINGS =
    "e2e4 f7f5 e4f5 b8a6 f1a6 b7a6 f5f6 g8f6 d1h5 f6h5 f2f4 h5f4 d2d3 f4g2 e1e2 g7g5 c1g5 g2h4 g5e7 d8e7 e2d2 e7a3 "
    "b1a3 f8a3 b2a3 h4f3 g1f3 h7h6 f3g5 h6g5 h2h4 g5h4 h1h4 h8h4 a3a4 h4a4 c2c4 a4a2 a1a2 a6a5 a2a5 a7a6 a5a6 c8a6 "
    "d3d4 a6c4 d4d5 c4d5 d2d3 d5e4 d3e4 d7d5 e4d5 c7c5 d5c5 a8b8 c5c6 b8b6 c6b6";
// Black to move, a queen and more behind, with no mate in sight.
const char *const BLACK_LOST =
    "g1f3 b7b6 f3g1 b8a6 c2c3 f7f6 a2a3 f6f5 h2h3 h7h6 d1c2 d7d6 c2f5 a6b8 f5c8 b6b5 c8d8 e8f7 d8f8 f7e6 f8g8 e6f6 "
    "g8h8";

std::size_t count_of(const std::string &text, const std::string &piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}
}  // namespace

TEST(Computer, CompShowsTheMoveWithoutPlayingIt) {
  RunResult r = run_program("comp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(r.out, {"\n[1]W:>Thinking [20 Moves]  \nCurrent Position=", "\n{L2}  ", "\n{L3}  ",
                                        "\nBest = ", "\n[1]W:>"}));
  EXPECT_EQ(r.out.find("Current Position\n"), std::string::npos) << "no board after a move only shown";
}

TEST(Computer, CompPlaysTheMoveWithAutoMoveOn) {
  RunResult r = run_program("cmove\ncomp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(r.out, {"Computer Automatic Move ON", "\nBest = ", "\nCurrent Position\n", "\n[1]B:>"}));
}

TEST(Computer, PlaysWhiteFromTheFirstPrompt) {
  RunResult r = run_program("quit\n", {.args = {"white", "D3", "L0"}});
  EXPECT_TRUE(contains_in_order(r.out, {"\n[1]W:>Thinking ", "\nBest = ", "\nCurrent Position\n", "\n[1]B:>"}));
  EXPECT_EQ(count_of(r.out, "Thinking "), 1u);
}

TEST(Computer, PlaysBothSidesToTheEndOfTheGame) {
  RunResult r = run_program("both\nquit\n", {.args = {"D2", "L0"}, .timeout_seconds = 300});
  ASSERT_EQ(r.status, 1) << r.out;
  // The game ends with a mate, a stalemate, a repetition or a draw answer,
  // after which the computer waits for a command again.
  std::size_t end = r.out.rfind("\n[");
  ASSERT_NE(end, std::string::npos);
  std::string tail = r.out.substr(end);
  bool finished = tail.find("#:>") != std::string::npos || tail.find("$:>") != std::string::npos ||
                  r.out.find("DRAW by repetition!") != std::string::npos || r.out.find("Draw!\n") != std::string::npos;
  EXPECT_TRUE(finished) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  EXPECT_GT(count_of(r.out, "\nBest = "), 20u);
}

TEST(Computer, HintsInConsoleAndXboardForm) {
  RunResult console = run_program("hint\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(console.out, {"Thinking ", "\nBest = ", "\n[1]W:>"}));
  EXPECT_EQ(console.out.find("Current Position\n"), std::string::npos);

  RunResult xboard = run_program("xboard\nforce\nhint\nquit\n", {.args = UNTIMED});
  std::size_t at = xboard.out.find("Hint: ");
  ASSERT_NE(at, std::string::npos) << xboard.out;
  std::string line = xboard.out.substr(at, xboard.out.find('\n', at) - at);
  EXPECT_TRUE(line.size() == 10 || line.size() == 11) << line;  // "Hint: e2e4", maybe a check mark
  EXPECT_EQ(xboard.out.find("move "), std::string::npos) << "a hint is not played";
}

TEST(Computer, NothingIsSearchedAtCheckmateOrStalemate) {
  RunResult mated = run_program(moves(FOOLS_MATE) + "comp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(mated.out, {"\n[3]W#:>", "You are in Checkmate!\n"}));
  RunResult stalemated = run_program(moves(STALEMATE) + "comp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(stalemated.out, {"\n[10]B$:>", "You are in Stalemate!\n"}));
  EXPECT_EQ(stalemated.out.find("Thinking "), std::string::npos);
}

TEST(Computer, MateInOneIsReportedAndPlayed) {
  // Taking the mate back gives the captured pawn back: the history holds it.
  RunResult r = run_program(moves(MATE_IN_ONE) + "white\nretake\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(r.out, {"Varnholt Plays White!\n", " (Mate 1 ply)  ", "\nBest = H5 x F7",
                                        "\nCHECKMATE!!", "\nCurrent Position\n", "p p p p . Q p p ",
                                        "\n[4]B#:>", "p p p p . p p p ", "\n[4]W:>"}));
  RunResult xboard = run_program("xboard\nforce\n" + moves(MATE_IN_ONE) + "white\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(xboard.out, {"Varnholt Plays White!\n", "move h5f7#\n", "\n1-0 {White mates}\n"}));
}

TEST(Computer, BareKingsGetTheDrawAnswer) {
  RunResult console = run_program(moves(BARE_KINGS) + "comp\nblack\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(console.out, {"\n[30]B:>Thinking ", "\nBest = Draw!\n", "\n[30]B:>",
                                              "Varnholt Plays Black!\n", "\n[30]B:>Thinking ", "\nBest = Draw!\n",
                                              "\n[30]B:>"}));
  RunResult xboard = run_program("xboard\nforce\n" + moves(BARE_KINGS) + "black\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(xboard.out, {"Varnholt Plays Black!\n", "1/2-1/2 {Insufficient Material}\n"}));
  EXPECT_EQ(xboard.out.find("move "), std::string::npos);
}

TEST(Computer, ResignsOnlyAfterADeepEnoughSearchAndNeverWhenFightingToTheDeath) {
  // Depth 6 without a clock runs five iterations: deep enough to resign.
  RunResult deep = run_program(moves(BLACK_LOST) + "black\nquit\n", {.args = {"D6", "L0"}});
  EXPECT_TRUE(contains_in_order(deep.out, {"Varnholt Plays Black!\n", "\nBest = Resign!\n", "\n[12]B:>"}));
  // Depth 5 runs four: the computer plays on.
  RunResult shallow = run_program(moves(BLACK_LOST) + "black\nquit\n", {.args = {"D5", "L0"}});
  EXPECT_EQ(shallow.out.find("Resign!"), std::string::npos);
  EXPECT_TRUE(contains_in_order(shallow.out, {"\nBest = ", "\nCurrent Position\n", "\n[13]W"}));
  RunResult death = run_program(moves(BLACK_LOST) + "comp\nquit\n", {.args = {"D6", "L0", "death"}});
  EXPECT_EQ(death.out.find("Resign!"), std::string::npos);
  EXPECT_TRUE(contains_in_order(death.out, {"\nBest = ", "\n[12]B:>"}));
}

TEST(Computer, ResignsInXboardFormOnlyWithABudgetAboveOneSecond) {
  // xboard mode asks for a budget above one second instead of the depth
  // setting; "sd 6" keeps five iterations the least the search runs. (In a
  // lost position the search stretches its time, so this one takes seconds.)
  RunResult xboard = run_program("xboard\nforce\n" + moves(BLACK_LOST) + "sd 6\nst 2\nblack\nquit\n");
  EXPECT_TRUE(contains_in_order(xboard.out, {"Varnholt Plays Black!\n", "resign\n"}));
  EXPECT_EQ(xboard.out.find("move "), std::string::npos);
  RunResult one_second = run_program("xboard\nforce\n" + moves(BLACK_LOST) + "sd 6\nblack\nquit\n", {.args = {"L1"}});
  EXPECT_EQ(one_second.out.find("resign"), std::string::npos);
  EXPECT_NE(one_second.out.find("\nmove "), std::string::npos) << one_second.out;
}

TEST(Computer, AutomaticMovesPlayBothSidesThenAutoMoveReturns) {
  RunResult r = run_program("auto\n3\ncomp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(r.out, {"How Many Automoves? - ", "\n[1]W:>Thinking ", "\nCurrent Position\n",
                                        "\n[1]B:>Thinking ", "\nCurrent Position\n", "\n[2]W:>Thinking ",
                                        "\nCurrent Position\n", "\n[2]B:>", "Thinking ", "\nBest = ", "\n[2]B:>"}));
  EXPECT_EQ(count_of(r.out, "\nCurrent Position\n"), 3u) << "the fourth search is only shown";
}
