// Moves typed at the prompt: the coordinate forms, promotion, en passant,
// castling, the refusals and the announcements that follow a move.
#include <string>
#include <vector>

#include "e2e/run.h"
#include "e2e/script.h"

using namespace script;

namespace {

const std::vector<std::string> AFTER_E4 = {"rnbqkbnr", "pppppppp", "........", "........",
                                           "....P...", "........", "PPPP.PPP", "RNBQKBNR"};

}  // namespace

TEST(Entry, EverySpellingOfACoordinateMove) {
  for (const char *line : {"e2e4", "E2E4", "e2-e4", "E2-E4", "E2-e4"}) {
    Script s;
    play(s, line);
    say(s, "b", board(AFTER_E4));
    SCOPED_TRACE(line);
    run_and_compare(s);
  }
}

TEST(Entry, RefusedLines) {
  Script s;
  say(s, "e2e5", "    Illegal Move!\n");
  say(s, "e2", "    Illegal Move!\n");           // as SAN: no pawn can go to e2
  say(s, "e2e4e5", "    Unknown Command!\n");
  say(s, "e2e4x", "    Unknown Command!\n");     // a fifth character that is no promotion letter
  say(s, "e3e4", "    Illegal Move!\n");         // no piece there
  say(s, "e7e5", "    Illegal Move!\n");         // the opponent's piece
  say(s, "i2i4", "    Illegal Move!\n");         // off the board
  say(s, "e2e9", "    Illegal Move!\n");
  say(s, "Undo", "    Illegal Move!\n");         // a command word in the wrong case
  say(s, "O-O", "    Illegal Move!\n");          // castling in SAN, with pieces in between
  say(s, "e", "    Unknown Command!\n");
  say(s, "e1g1", "    Illegal Move!\n");         // castling with pieces in between
  say(s, "ep", "    No En-Passant Capture Possible!\n");
  play(s, "g1f3q");                               // the letter is ignored off the last row
  say(s, "b", board({"rnbqkbnr", "pppppppp", "........", "........", "........", ".....N..", "PPPPPPPP",
                     "RNBQKB.R"}));
  run_and_compare(s);
}

TEST(Entry, Promotion) {
  // 1.d4 e5 2.dxe5 f6 3.exf6 Nh6 4.fxg7 a6: the g7 pawn may go to g8.
  const std::vector<std::string> opening = {"d2d4", "e7e5", "d4e5", "f7f6", "e5f6", "g8h6", "f6g7", "a7a6"};
  auto after = [](char piece) {
    return board({std::string("rnbqkb") + piece + "r", ".ppp...p", "p......n", "........", "........", "........",
                  "PPP.PPPP", "RNBQKBNR"});
  };
  {
    Script s;
    play_all(s, opening);
    say(s, "g7g8k", "    Unknown Command!\n");
    play(s, "g7g8n");
    say(s, "b", after('N'));
    run_and_compare(s);
  }
  {
    // The question skips everything but the four letters; the rest of the
    // answer line is then an empty command.
    Script s;
    play_all(s, opening);
    prompt(s);
    s.input += "G7G8\nk\n1q\n";
    s.expected += "\nChoose a Piece.[Q,R,B,N]..";
    s.side = 2;
    prompt(s);
    say(s, "b", after('Q'));
    run_and_compare(s);
  }
  {
    // Capturing promotion in the dashed form, which carries no letter.
    Script s;
    play_all(s, opening);
    prompt(s);
    s.input += "g7-h8\nR\n";
    s.expected += "\nChoose a Piece.[Q,R,B,N]..";
    s.side = 2;
    prompt(s);
    say(s, "b", board({"rnbqkb.R", ".ppp...p", "p......n", "........", "........", "........", "PPP.PPPP",
                       "RNBQKBNR"}));
    run_and_compare(s);
  }
}

TEST(Entry, EndOfInputInThePromotionQuestionEndsAsQuit) {
  RunResult r = run_program("d2d4\ne7e5\nd4e5\nf7f6\ne5f6\ng8h6\nf6g7\na7a6\ng7g8\nx");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains_in_order(r.out, {"\n[5]W:>\nChoose a Piece.[Q,R,B,N]..", GOODBYE}));
}

TEST(Entry, EnPassantByTypedMove) {
  const std::vector<std::string> opening = {"e2e4", "a7a6", "e4e5", "d7d5"};
  {
    Script s;
    play_all(s, opening);
    say(s, "h2d6", "    Illegal Move!\n");  // only the pawn beside may take
    say(s, "e5f6", "    Illegal Move!\n");
    play(s, "e5d6");
    say(s, "b", board({"rnbqkbnr", ".pp.pppp", "p..P....", "........", "........", "........", "PPPP.PPP",
                       "RNBQKBNR"}));
    run_and_compare(s);
  }
  {
    // The chance is gone once another move has been played.
    Script s;
    play_all(s, opening);
    play_all(s, {"a2a3", "a6a5"});
    say(s, "e5d6", "    Illegal Move!\n");
    say(s, "ep", "    No En-Passant Capture Possible!\n");
    run_and_compare(s);
  }
}

TEST(Entry, EnPassantByCommandWithTheFileQuestion) {
  const std::vector<std::string> opening = {"e2e4", "a7a6", "e4e5", "h7h6", "c2c4", "h6h5", "c4c5", "d7d5"};
  {
    Script s;
    play_all(s, opening);
    prompt(s);
    s.input += "EP\nd\nx\ne\n";
    s.expected += "    Take From Which File? (C or E)  You Capture En-Passant!\n";
    s.side = 2;
    prompt(s);
    say(s, "b", board({"rnbqkbnr", ".pp.ppp.", "p..P....", "..P....p", "........", "........", "PP.P.PPP",
                       "RNBQKBNR"}));
    run_and_compare(s);
  }
  {
    // One capturing pawn: no question.
    Script s;
    play_all(s, {"e2e4", "a7a6", "e4e5", "d7d5"});
    play(s, "ep", "You Capture En-Passant!\n");
    say(s, "b", board({"rnbqkbnr", ".pp.pppp", "p..P....", "........", "........", "........", "PPPP.PPP",
                       "RNBQKBNR"}));
    run_and_compare(s);
  }
  {
    // Black takes: 1.a3 d5 2.a4 d4 3.e4 dxe3.
    Script s;
    play_all(s, {"a2a3", "d7d5", "a3a4", "d5d4", "e2e4"});
    play(s, "ep", "You Capture En-Passant!\n");
    say(s, "b", board({"rnbqkbnr", "ppp.pppp", "........", "........", "P.......", "....p...", ".PPP.PPP",
                       "RNBQKBNR"}));
    run_and_compare(s);
  }
}

TEST(Entry, EndOfInputInTheFileQuestionEndsAsQuit) {
  RunResult r = run_program("e2e4\na7a6\ne4e5\nh7h6\nc2c4\nh6h5\nc4c5\nd7d5\nep\nd");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains_in_order(r.out, {"    Take From Which File? (C or E)  ", GOODBYE}));
}

TEST(Entry, CastlingInEveryForm) {
  const std::vector<std::string> king_side = {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5"};
  const std::string castled = board({"rnbq.rk.", "pppp.ppp", ".....n..", "..b.p...", "..B.P...", ".....N..",
                                     "PPPP.PPP", "RNBQ.RK."});
  for (const auto &words : std::vector<std::vector<std::string>>{{"0-0", "o-o"}, {"e1g1", "E8G8"}, {"E1G1", "e8g8"}}) {
    Script s;
    play_all(s, king_side);
    play_all(s, words);
    say(s, "b", castled);
    SCOPED_TRACE(words[0]);
    run_and_compare(s);
  }
  const std::vector<std::string> queen_side = {"d2d4", "d7d5", "b1c3", "b8c6", "c1f4", "c8f5", "d1d2", "d8d7"};
  const std::string long_castled = board({"..kr.bnr", "pppqpppp", "..n.....", "...p.b..", "...P.B..", "..N.....",
                                          "PPPQPPPP", "..KR.BNR"});
  for (const auto &words : std::vector<std::vector<std::string>>{{"0-0-0", "o-o-o"}, {"e1c1", "E8C8"}}) {
    Script s;
    play_all(s, queen_side);
    play_all(s, words);
    say(s, "b", long_castled);
    SCOPED_TRACE(words[0]);
    run_and_compare(s);
  }
}

TEST(Entry, CastlingRefusedOnceTheKingOrRookHasMoved) {
  {
    // The king went to e2 and back: e1g1 is then an ordinary king move.
    Script s;
    play_all(s, {"e2e4", "e7e5", "e1e2", "g8f6", "e2e1", "f6g8", "g1f3", "g8f6", "f1c4", "f8c5"});
    say(s, "0-0", "    Illegal Move!\n");
    say(s, "e1g1", "    Illegal Move!\n");
    say(s, "E1G1", "    Illegal Move!\n");
    say(s, "o-o-o", "    Illegal Move!\n");
    play(s, "e1f1");
    play(s, "0-0");  // Black's rights are untouched
    run_and_compare(s);
  }
  {
    Script s;
    play_all(s, {"g1f3", "g8f6", "g2g3", "g7g6", "f1g2", "f8g7", "h1g1", "h8g8", "g1h1", "g8h8"});
    say(s, "0-0", "    Illegal Move!\n");
    say(s, "e1g1", "    Illegal Move!\n");
    play(s, "e1f1");
    say(s, "o-o", "    Illegal Move!\n");
    say(s, "e8g8", "    Illegal Move!\n");
    run_and_compare(s);
  }
  {
    // Castling out of check is refused.
    Script s;
    play_all(s, {"e2e3", "e7e5", "f1e2", "d7d5", "g1f3", "a7a6", "d2d4"});
    play(s, "f8b4", "\nCheck!", "+");
    say(s, "0-0", "    Illegal Move!\n");
    play(s, "c2c3");
    play(s, "b4a5");
    play(s, "0-0");
    run_and_compare(s);
  }
}
TEST(Entry, ARookCapturedOnItsCornerTakesTheRightWithIt) {
  // White's bishop takes the h8 rook; Black's other rook later reaches h8
  // with the king unmoved and f8, g8 empty: it may not castle.
  Script s;
  play_all(s, {"b2b3", "g7g5", "c1b2", "a7a5", "b2h8", "g8f6", "e2e3", "f6d5", "a2a3", "f8g7", "h2h3", "h7h5",
               "g1f3", "a8a6", "f1e2", "a6h6", "d2d3", "h6h8", "b1d2"});
  say(s, "o-o", "    Illegal Move!\n");
  say(s, "e8g8", "    Illegal Move!\n");
  run_and_compare(s);
}

TEST(Entry, MoveIntoCheckIsRefused) {
  Script s;
  play_all(s, {"e2e4", "e7e5", "d2d4"});
  play(s, "f8b4", "\nCheck!", "+");
  say(s, "a2a3", "    That Would Leave You In Check!\n");  // the check stays
  play(s, "c2c3");
  play(s, "d8g5");
  say(s, "c3c4", "    That Would Leave You In Check!\n");  // the pawn is pinned
  play(s, "e1e2");
  play(s, "a7a6");
  say(s, "e2e3", "    That Would Leave You In Check!\n");  // the queen covers e3
  say(s, "b", board({"rnb.k.nr", ".ppp.ppp", "p.......", "....p.q.", ".b.PP...", "..P.....", "PP..KPPP",
                     "RNBQ.BNR"}));
  run_and_compare(s);
}

TEST(Entry, CheckmateInTheConsole) {
  Script s;
  play_all(s, {"f2f3", "e7e5", "g2g4"});
  play(s, "d8h4", "\nCHECKMATE!!", "#");
  say(s, "a2a3", "    That Would Leave You In Check!\n");  // the game is over; moves are still tested
  run_and_compare(s);
}

TEST(Entry, CheckmateInXboardForm) {
  // No prompts in xboard mode; force keeps the computer from replying.
  RunResult r = run_program("xboard\nforce\ne2e4\ne7e5\nf1c4\nb8c6\nd1h5\ng8f6\nh5f7\nquit\n");
  EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + "\n[1]W:>\n" + "\n1-0 {White mates}\n" + GOODBYE);
  r = run_program("xboard\nforce\nf2f3\ne7e5\ng2g4\nd8h4\nquit\n");
  EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + "\n[1]W:>\n" + "\n0-1 {Black mates}\n" + GOODBYE);
  r = run_program("xboard\nforce\ne2e4\nf7f6\nd1h5\nquit\n");  // plain check is not announced
  EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + "\n[1]W:>\n" + GOODBYE);
}

TEST(Entry, RepetitionClaims) {
  {
    // The starting position a third time, after Black's fourth move.
    Script s;
    play_all(s, {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"});
    play(s, "f6g8", "You May Claim DRAW by repetition!\n");
    play(s, "g1f3", "You May Claim DRAW by repetition!\n");  // and Nf3 with Black to move a third time
    play(s, "b8c6");
    run_and_compare(s);
  }
  // The kings step out and back. The position after 1...e5 had every
  // castling right and the later ones with both kings at home have none, so
  // nothing is claimed after Black's fifth move; the kings on e2 and e7 make
  // the first third occurrence, after Black's sixth.
  const std::vector<std::string> kings_out_and_back = {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8",
                                                       "e1e2", "e8e7", "e2e1", "e7e8"};
  {
    Script s;
    play_all(s, kings_out_and_back);
    play(s, "e1e2");
    play(s, "e8e7", "You May Claim DRAW by repetition!\n");
    run_and_compare(s);
  }
  {
    std::string input = "xboard\nforce\n";
    for (const std::string &m : kings_out_and_back) input += m + "\n";
    // The unknown line marks the end of Black's fifth move in the output.
    RunResult r = run_program(input + "?\ne1e2\ne8e7\nquit\n");
    EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + "\n[1]W:>\n" + "    Unknown Command!\n" +
                         "1/2-1/2 {Draw by repetition}\n" + GOODBYE);
  }
  {
    // A pawn move in between starts the count again.
    Script s;
    play_all(s, {"g1f3", "g8f6", "f3g1", "f6g8", "a2a3", "b8c6", "g1f3", "c6b8", "f3g1", "g8f6", "g1f3", "f6g8"});
    run_and_compare(s);
  }
  {
    RunResult r = run_program("xboard\nforce\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\nquit\n");
    EXPECT_EQ(r.out, std::string(WELCOME_NO_BOOK) + "\n[1]W:>\n" + "1/2-1/2 {Draw by repetition}\n" + GOODBYE);
  }
}
