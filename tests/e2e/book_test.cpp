// The book read at start-up and the position text of "dfen".
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

namespace {
// White mates with Qxf7 at move 16; Black only shuffles. The book knows the
// first move, so a White win raises e2e4 and adds White's second position.
const char *const SLOW_SCHOLARS_MATE =
    "e2e4 a7a6 f1c4 a6a5 d1h5 b7b6 a2a3 c7c6 a3a4 c6c5 b2b3 h7h6 c2c3 a8a7 d2d3 b8c6 h2h3 c8b7 g2g3 a7a8 b1d2 c6b8 "
    "d2f3 b7c6 g1e2 h8h7 c1b2 h7h8 a1a2 a8a7";
const std::string START_BOOK = START_KEY + "\ne2e4{1}\n#END#\n";
const std::string LEARNED_WHITE = "\nUpdating Opening Book:\nExisting Score Updated!\nNew Book Entry Added!\n"
                                  "Saving Opening Book - OK!\n";
const std::string WHITE_WIN_BOOK =
    START_KEY + "\ne2e4{2}\nrnbqkbnr/1ppppppp/p7/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -\nf1c4{1}\n#END#\n";

std::string lines_of(const std::string &moves) {
  std::string lines;
  for (std::size_t at = 0; at < moves.size();) {
    std::size_t end = moves.find(' ', at);
    if (end == std::string::npos) end = moves.size();
    lines += moves.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return lines;
}

// Runs the session with the start book and hands back output and the book after.
std::pair<std::string, std::string> run_learning(const std::string &input, const std::vector<std::string> &args) {
  RunResult r = run_program(input, {.args = args, .files = {{"book.dat", START_BOOK}}, .keep_folder = true});
  std::string book = read_file(r.folder + "/book.dat");
  remove_folder(r.folder);
  return {r.out, book};
}
}  // namespace

TEST(BookLearningRun, MateByATypedMoveTeachesTheBookWhenLearningIsOn) {
  const std::string game = lines_of(SLOW_SCHOLARS_MATE) + "h5f7\nquit\n";
  auto [out, book] = run_learning(game, {"LEARN"});
  EXPECT_TRUE(contains_in_order(out, {"\n[16]W:>\nCHECKMATE!!" + LEARNED_WHITE + "\n[16]B#:>"}));
  EXPECT_EQ(book, WHITE_WIN_BOOK);

  std::tie(out, book) = run_learning(game, {});
  EXPECT_TRUE(contains_in_order(out, {"\n[16]W:>\nCHECKMATE!!\n[16]B#:>"}));
  EXPECT_EQ(book, START_BOOK);
}

TEST(BookLearningRun, MateByTheComputerTeachesTheBook) {
  auto [out, book] = run_learning(lines_of(SLOW_SCHOLARS_MATE) + "cmove\ncomp\nquit\n", {"LEARN", "D3", "L0"});
  EXPECT_TRUE(contains_in_order(out, {"\nBest = ", "\nCHECKMATE!!" + LEARNED_WHITE, "\n[16]B#:>"}));
  EXPECT_EQ(book, WHITE_WIN_BOOK);
}

TEST(BookLearningRun, XboardResultLineTeachesFromAResignation) {
  const std::string game = "xboard\nnew\nforce\n" + lines_of(SLOW_SCHOLARS_MATE);
  auto [out, book] = run_learning(game + "result 1-0 {Black resigns}\nquit\n", {"LEARN"});
  EXPECT_TRUE(contains_in_order(out, {LEARNED_WHITE, GOODBYE}));
  EXPECT_EQ(book, WHITE_WIN_BOOK);

  // White resigning: Black's first position is new to the book.
  std::tie(out, book) = run_learning(game + "result 0-1 {White resigns}\nquit\n", {"LEARN"});
  EXPECT_TRUE(contains_in_order(out, {"\nUpdating Opening Book:\nNew Book Entry Added!\nSaving Opening Book - OK!\n"}));
  EXPECT_EQ(book, START_KEY + "\ne2e4{1}\n" + E4_KEY + "\na7a6{1}\n#END#\n");

  // A draw, or learning off, changes nothing.
  for (const auto &[result, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"result 1/2-1/2 {Draw by repetition}", {"LEARN"}}, {"result 1-0 {Black resigns}", {}}}) {
    std::tie(out, book) = run_learning(game + result + "\nquit\n", args);
    EXPECT_EQ(out.find("Updating"), std::string::npos) << result;
    EXPECT_EQ(book, START_BOOK) << result;
  }
}

TEST(BookMoves, EnPassantBookMoveTakesThePawnAndTakingItBackRestoresIt) {
  const std::string key = "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6";
  RunResult r = run_program("e2e4\na7a6\ne4e5\nd7d5\ncmove\ncomp\ndfen\nundo\ndfen\nquit\n",
                            {.files = {{"book.dat", key + "\ne5d6{1}\n#END#\n"}}});
  EXPECT_TRUE(contains_in_order(r.out, {"\nBest = E5 x D6 <Book 100%>\n",
                                        "FEN is: rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq -\n",
                                        "FEN is: " + key + "\n"}));
}
