// Setting up a position with "fen": its three questions, a whole FEN typed
// at the first, the history and rights it leaves, and its refusals.
#include <string>

#include "e2e/run.h"

namespace {
const std::string QUESTIONS =
    "Input FEN Position: \n(W)hite or (B)lack? \nInput Castling Permissions [KQkq or -] : ";
const std::string START_KEY = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

std::string prompt(int move, char side) { return "\n[" + std::to_string(move) + "]" + side + ":>"; }
}  // namespace

TEST(FenCommand, InitialPlacementWhiteAndAllRights) {
  RunResult r = run_program("e2e4\nfen\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\nw\nKQkq\ndfen\nr\nquit\n");
  EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + prompt(1, 'W') + prompt(1, 'B') + QUESTIONS + prompt(1, 'W') +
                       prompt(1, 'W') + "FEN is: " + START_KEY + "\n" + prompt(1, 'W') + "First Move!!\n" +
                       prompt(1, 'W') + GOODBYE);
}

TEST(FenCommand, WholeFenAtTheFirstQuestionAnswersTheOthers) {
  // The side and castling answers come from the second and third fields;
  // the counters after them are read as a command and refused.
  RunResult r = run_program("FEN\nr3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1\ndfen\nr\nquit\n");
  EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + prompt(1, 'W') + QUESTIONS + prompt(1, 'B') +
                       "    Unknown Command!\n" + prompt(1, 'B') + "FEN is: r3k2r/8/8/8/8/8/8/R3K2R b Kq -\n" +
                       prompt(1, 'B') + "First Move!!\n" + prompt(1, 'B') + GOODBYE);
}

TEST(FenCommand, BlackToMoveKeepsHistoryAndRightsConsistent) {
  // Black castles from the set-up position; taking it back gives the set-up
  // rights back, and the empty White move before it cannot be taken back.
  RunResult r = run_program("fen\nr3k2r/8/8/8/8/8/8/R3K2R\nb\nKQkq\ne8g8\ndfen\nr\ndfen\nr\nquit\n");
  EXPECT_TRUE(contains_in_order(r.out, {QUESTIONS, prompt(1, 'B'), prompt(1, 'B'), prompt(2, 'W'),
                                        "FEN is: r4rk1/8/8/8/8/8/8/R3K2R w KQ -\n", prompt(2, 'W'), prompt(1, 'B'),
                                        "FEN is: r3k2r/8/8/8/8/8/8/R3K2R b KQkq -\n", prompt(1, 'B'),
                                        "First Move!!\n", GOODBYE}));
}

TEST(FenCommand, CastlingAnswerLongerThanFourIsAskedAgainWithoutAPrompt) {
  RunResult r = run_program("fen\n4k2r/8/8/8/8/8/8/4K3\nx\nw\nKQkqK\nk\ndfen\nquit\n");
  EXPECT_TRUE(contains_in_order(r.out, {QUESTIONS + prompt(1, 'W'), "FEN is: 4k2r/8/8/8/8/8/8/4K3 w k -\n"}));
}

TEST(FenCommand, RefusesPositionsThatCannotBePlayed) {
  struct Case {
    const char *placement;
    const char *side;
    const char *why;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/8", "w", "it needs exactly one king of each colour"},
      {"4k3/8/8/8/8/8/8/2K1K3", "b", "it needs exactly one king of each colour"},
      {"4k3/8/8/8/8/8/8/4K2P", "w", "a pawn stands on the first or last rank"},
      {"4k3/8/8/8/8/8/4Q3/4K3", "w", "the side not to move is in check"},
  };
  for (const Case &c : cases) {
    RunResult r = run_program("e2e4\nfen\n" + std::string(c.placement) + "\n" + c.side + "\n-\ndfen\nquit\n");
    const std::string refused = "\nPosition refused: " + std::string(c.why) + ". The game is unchanged.\n";
    EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + prompt(1, 'W') + prompt(1, 'B') + QUESTIONS + refused +
                         prompt(1, 'B') + prompt(1, 'B') +
                         "FEN is: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n" + prompt(1, 'B') +
                         GOODBYE)
        << c.placement;
  }
}

TEST(FenCommand, SetUpGameIsNotLearnedFrom) {
  // The same mate learns (and is refused as too short) from the start, but
  // not after "fen" set up the initial position: the game is not from the start.
  const std::string mate = "learn\nf2f3\ne7e5\ng2g4\nd8h4\nquit\n";
  const std::string too_short = "Game is Dangerously Short (2 moves) - Book Learning Abandoned!\n";
  RunResult r = run_program(mate);
  EXPECT_NE(r.out.find(too_short), std::string::npos);
  r = run_program("fen\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\nw\nKQkq\n" + mate);
  EXPECT_NE(r.out.find("CHECKMATE!!"), std::string::npos);
  EXPECT_EQ(r.out.find(too_short), std::string::npos);
}
