// Taking moves back (retake, r, R, undo, goto), the move list, the static
// position report and the danger squares, through typed moves.
#include <string>
#include <vector>

#include "e2e/run.h"
#include "e2e/script.h"

namespace {
using script::board;

// Wraps the expected replies in the greeting and the farewell, so an EXPECT_EQ against it checks
// the whole output: one stray line or prompt fails the test.
std::string session(const std::string &body) { return std::string(WELCOME_NO_BOOK) + body + GOODBYE; }

// The newline belongs to the prompt and nothing follows ":>", because typed input is not echoed:
// the reply to a command starts right behind it.
std::string prompt(int move, char side) { return "\n[" + std::to_string(move) + "]" + side + ":>"; }

// Rows run from the eighth rank down to the first, and a dot is an empty square.
const std::string START = board({"rnbqkbnr", "pppppppp", "........", "........",
                                 "........", "........", "PPPPPPPP", "RNBQKBNR"});
const std::string AFTER_E4 = board({"rnbqkbnr", "pppppppp", "........", "........",
                                    "....P...", "........", "PPPP.PPP", "RNBQKBNR"});
const std::string AFTER_E4_E5 = board({"rnbqkbnr", "pppp.ppp", "........",
                                       "....p...", "....P...", "........",
                                       "PPPP.PPP", "RNBQKBNR"});
}  // namespace

// Each step back prints the board it reaches and then the prompt of the side to move again. With
// no ply left, the third try prints "First Move!!" and no board.
TEST(Retake, ThreeTimesFromE4E5) {
  RunResult r = run_program("e2e4\ne7e5\nretake\nr\nR\nquit\n");
  EXPECT_EQ(r.out, session(prompt(1, 'W') + prompt(1, 'B') + prompt(2, 'W') + AFTER_E4 + prompt(1, 'B') + START +
                           prompt(1, 'W') + "First Move!!\n" + prompt(1, 'W')));
}

// Only the all-lower and all-upper spellings are commands. "Undo" falls through to the move reader
// and is answered as an illegal move, with the position unchanged.
TEST(Retake, UndoInBothSpellings) {
  RunResult r = run_program("e2e4\nundo\ne2e4\nUNDO\nUndo\nquit\n");
  EXPECT_EQ(r.out, session(prompt(1, 'W') + prompt(1, 'B') + START + prompt(1, 'W') + prompt(1, 'B') + START +
                           prompt(1, 'W') + "    Illegal Move!\n" + prompt(1, 'W')));
}

// goto is refused before it asks anything, so the "timer" line after it is still read as a command
// and switches the clocks off. Only then does undo work.
TEST(Retake, RefusedWhileTheClocksRun) {
  RunResult r = run_program("timer\ne2e4\nretake\ngoto\ntimer\nundo\nquit\n", {.env = {"VARNHOLT_CLOCK=1000"}});
  const std::string refused = "This option is disabled in TIMER mode!\n";
  EXPECT_EQ(r.out, session(prompt(1, 'W') + "TIMER ON!\n" + prompt(1, 'W') + "White: 300s  Black: 300s\n" +
                           prompt(1, 'B') + refused + prompt(1, 'B') + refused + prompt(1, 'B') + "TIMER OFF!\n" +
                           prompt(1, 'B') + START + prompt(1, 'W')));
}

// Castling moves two pieces and clears both White rights, while e1e2 clears the rights alone. Each
// is taken back to the same position text, so king, rook and "KQ" must all return.
TEST(Retake, TakingBackCastlingAndAKingMoveGivesTheRightsBack) {
  RunResult r = run_program("e2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\ne1g1\nr\ndfen\ne1e2\nr\ndfen\nquit\n");
  const std::string before = "FEN is: r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -";
  EXPECT_TRUE(contains_in_order(r.out, {before, before}));
}

TEST(Goto, TargetsAndRefusals) {
  const std::string five_moves = "e2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\nd2d3\nf8c5\n";
  // From move 5 with White to move, goto 2 W unmakes six plies.
  RunResult r = run_program(five_moves + "goto\n2\nx\nw\nquit\n");
  // Eight plies were played and two come before White's move 2, hence six to unmake. The answer
  // "x" is passed over without the question being printed again.
  EXPECT_TRUE(contains_in_order(r.out, {prompt(5, 'W') + "\nGoto Which Move? - \n(W)hite or (B)lack? " + AFTER_E4_E5 +
                                        prompt(2, 'W') + prompt(2, 'W') + GOODBYE}));

  const std::string asked = "\nGoto Which Move? - ";
  struct Case {
    const char *input;
    std::string reply;
  };
  // 9 and 0 are refused at the number, before the side is asked. 5 is a reachable number, so its
  // refusal comes only after the answer "b".
  const Case cases[] = {
      {"goto\n9\n", asked + "Illegal Entry"},
      {"goto\n0\n", asked + "Illegal Entry"},
      {"goto\n5\nb\n", asked + "\n(W)hite or (B)lack? Illegal Entry"},  // after the current position
      {"GOTO\nqui\n9\n", asked + asked + "Illegal Entry"},  // a line with no number is asked again
  };
  // Every case gets its own run from the same eight plies, and the closing move 5 prompt shows
  // that the refusal took nothing back.
  for (const Case &c : cases) {
    RunResult refused = run_program(five_moves + c.input + "quit\n");
    EXPECT_TRUE(contains_in_order(refused.out, {prompt(5, 'W') + c.reply + prompt(5, 'W')})) << c.input;
  }
  // goto to the current position shows the board and changes nothing.
  RunResult same = run_program("e2e4\ne7e5\ngoto\n2\nw\nquit\n");
  EXPECT_TRUE(contains_in_order(same.out, {prompt(2, 'W') + asked + "\n(W)hite or (B)lack? " + AFTER_E4_E5 +
                                           prompt(2, 'W')}));
  // Before any move goto asks no question at all.
  RunResult first = run_program("goto\n");
  EXPECT_TRUE(contains_in_order(first.out, {prompt(1, 'W') + "First Move!!\n" + prompt(1, 'W')}));
}

TEST(Moves, BoundsAreCorrected) {
  const std::string two_moves = "e2e4\ne7e5\ng1f3\nb8c6\n";
  const std::string asked = "\nStart at - \nFinish at - ";
  RunResult r = run_program(two_moves + "moves\n0\n99\nquit\n");
  // Start 0 becomes 1 and finish 99 becomes 3, the current move, whose line is only dots as White
  // has yet to play it.
  EXPECT_TRUE(contains_in_order(r.out, {prompt(3, 'W') + asked + "\n 1.   E2 - E4       E7 - E5" +
                                        "\n 2.   G1 - F3       B8 - C6" + "\n 3.   .......\n" + prompt(3, 'W')}));
  // A start after the finish asks for the finish again; with Black to move
  // the last line shows White's move and dots.
  r = run_program(two_moves + "d2d3\nmoves\n7\n1\n2\n3\nquit\n");
  // Start 7 is brought down to 3, the current move. That is why 1 and 2 are refused as finishes
  // and 3 is accepted.
  EXPECT_TRUE(contains_in_order(r.out, {prompt(3, 'B') + asked + "Illegal Entry\nFinish at - Illegal Entry" +
                                        "\nFinish at - \n 3.   D2 - D3       .......\n"}));
}

TEST(Moves, AnswersWithNoNumberAreAskedAgain) {
  // Neither answer line is ever run as a command; the line after the list is.
  RunResult r = run_program("e2e4\ne7e5\ng1f3\nb8c6\nmoves\nboard\n3\n1\nclock\n3\nclock\nquit\n");
  // "board" repeats the start question and the first "clock" the finish question, both without
  // "Illegal Entry"; that reply is for the number 1, which lies before start 3.
  EXPECT_TRUE(contains_in_order(r.out, {prompt(3, 'W') + "\nStart at - \nStart at - \nFinish at - Illegal Entry" +
                                        "\nFinish at - \nFinish at - \n 3.   .......\n" + prompt(3, 'W') +
                                        prompt(3, 'W') + "TIMER OFF  White: 300s  Black: 300s\n" + prompt(3, 'W') +
                                        GOODBYE}));
}

TEST(Moves, ColumnsForOneAndTwoDigitMoveNumbers) {
  std::string input;
  // Four plies on each of five files make ten full moves, so the e-file supplies moves 9 and 10,
  // on either side of the change in number width.
  for (char file = 'a'; file <= 'e'; ++file) {
    // Each side's pawn on this file goes one step, then another: two moves.
    input += std::string() + file + "2" + file + "3\n" + file + "7" + file + "6\n" + file + "3" + file + "4\n" + file +
             "6" + file + "5\n";
  }
  RunResult r = run_program(input + "moves\n9\n10\nquit\n");
  EXPECT_TRUE(contains_in_order(r.out, {"\n 9.   E2 - E3       E7 - E6", "\n 10.  E3 - E4       E6 - E5\n"}));
}

TEST(Analy, InitialPositionIsEven) {
  // With the usual values 39 is eight pawns, two knights, two bishops, two rooks and a queen: 8 +
  // 6 + 6 + 10 + 9. The king adds nothing.
  const std::string report =
      "\nPosition on Turn 1\n\nYour Points = 39\nOpp. Points = 39\n"
      "\nOverall Position Score = 0.00 Pawns\n\nOverall Position Analysis = Even Sides\n";
  for (const char *line : {"analy", "ANALY", "a", "A"}) {
    RunResult r = run_program(std::string(line) + "\nquit\n");
    EXPECT_EQ(r.out, session(prompt(1, 'W') + report + prompt(1, 'W'))) << line;
  }
}

TEST(Danger, InitialPosition) {
  // e3 = 2 (pawns d2, f2), c3 = 3 (pawns b2, d2, knight b1), e4 = 0, c6 = -3.
  const std::string map =
      "\nDanger Squares\n--------------\n"
      " 0 -1 -1 -1 -1 -1 -1  0 \n"
      "-1 -1 -1 -4 -4 -1 -1 -1 \n"
      "-2 -2 -3 -2 -2 -3 -2 -2 \n"
      " 0  0  0  0  0  0  0  0 \n"
      " 0  0  0  0  0  0  0  0 \n"
      " 2  2  3  2  2  3  2  2 \n"
      " 1  1  1  4  4  1  1  1 \n"
      " 0  1  1  1  1  1  1  0 \n";
  for (const char *line : {"danger", "DANGER", "d", "D"}) {
    RunResult r = run_program(std::string(line) + "\nquit\n");
    EXPECT_EQ(r.out, session(prompt(1, 'W') + map + prompt(1, 'W'))) << line;
  }
}
