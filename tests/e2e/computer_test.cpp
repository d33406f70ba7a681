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

// Fool's mate: White is mated.
const char *const FOOLS_MATE = "f2f3 e7e5 g2g4 d8h4";
// The shortest known stalemate: Black to move has none.
const char *const STALEMATE = "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6 c8e6";

// Everything traded off: bare kings, Black to move.
const char *const BARE_KINGS =
    "e2e4 f7f5 e4f5 b8a6 f1a6 b7a6 f5f6 g8f6 d1h5 f6h5 f2f4 h5f4 d2d3 f4g2 e1e2 g7g5 c1g5 g2h4 g5e7 d8e7 e2d2 e7a3 "
    "b1a3 f8a3 b2a3 h4f3 g1f3 h7h6 f3g5 h6g5 h2h4 g5h4 h1h4 h8h4 a3a4 h4a4 c2c4 a4a2 a1a2 a6a5 a2a5 a7a6 a5a6 c8a6 "
    "d3d4 a6c4 d4d5 c4d5 d2d3 d5e4 d3e4 d7d5 e4d5 c7c5 d5c5 a8b8 c5c6 b8b6 c6b6";

}  // namespace

TEST(Computer, NothingIsSearchedAtCheckmateOrStalemate) {
  RunResult mated = run_program(moves(FOOLS_MATE) + "comp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(mated.out, {"\n[3]W#:>", "You are in Checkmate!\n"}));
  RunResult stalemated = run_program(moves(STALEMATE) + "comp\nquit\n", {.args = UNTIMED});
  EXPECT_TRUE(contains_in_order(stalemated.out, {"\n[10]B$:>", "You are in Stalemate!\n"}));
  EXPECT_EQ(stalemated.out.find("Thinking "), std::string::npos);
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

