// EPD suites through "test" and "epdanaly": the questions, the verdicts and
// scores, skipped and malformed records, and the log file. Every search here
// runs without a time limit, which gives one iteration: deterministic.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run.h"

namespace {
// The path is built from the source folder fixed at build time, so the folder the tests start in
// doesn't matter. The program sees the text only under the name given in the run's file list,
// which may differ from the fixture's own.
std::string fixture(const std::string &name) {
  return read_file(std::string(VARNHOLT_SOURCE_DIR) + "/tests/fixtures/epd/" + name);
}

// The listing of the suite files comes right after this heading, ahead of the first name question.
const std::string DIRECTORY = "\nDirectory of EPD Files\n\n";
const std::string NAME_QUESTION = "\nPlease Input Name:-";

// The question lines of a run of "name" without a time limit and the log as answered.
std::string questions(const std::string &name, bool log) {
  // Valid only for a time answer of zero or below, since "(Unlimited)" is fixed here. A no to the
  // log prints nothing, so whatever the run prints first follows the question mark on the same
  // line.
  return NAME_QUESTION + name + ".epd loaded OK!\nSet Time Limit [5] :-     (Unlimited)Log to File " + name +
         ".out [YES/NO]? " + (log ? "Appending to output file!\n" : "");
}

// A final newline adds no empty entry: "a\nb\n" gives two lines, so the size of a log or suite can
// be compared with its number of records. Blank lines in between do count.
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One log line: the four fields, then the analysis operations.
const std::regex LOG_LINE(
    R"(^\S+ [wb] \S+ \S+ acd \d+; acn \d+; acs \d+\.\d\d; bm \S+; ce -?\d+; pv( \S+)+(; c0 "[^"]*")?;$)");
}  // namespace

TEST(EpdSuite, VerdictsScoresAndLog) {
  RunResult r = run_program("test\nverdicts\n0\ny\nquit\n",
                            {.files = {{"tests/verdicts.epd", fixture("verdicts.epd")}}, .keep_folder = true});
  EXPECT_TRUE(contains_in_order(
      r.out, {DIRECTORY + "verdicts.epd\n" + questions("verdicts", true) + "Test #1 : White to play\n",
              "Thinking  [20 Moves]  ", "\nPV : d1d8# \n---Answer: Rd8#     **-Correct-**\nCorrect So Far: 1[1]/1\n\n",
              "Test #2 : White to play\n", "---Answers: Ke2 Kf2    ~Incorrect-??\nCorrect So Far: 1[1]/2\n\n",
              "Test #3 : White to play\n", "---Answer: Kf1 **Different CM Found**\nCorrect So Far: 2[2]/3\n\n",
              "EPD line 4 skipped: it needs exactly one king of each colour.\nTest #4 : White to play\n",
              "---Answer: Rxd5     **-Correct-**\nCorrect So Far: 3[2]/4\n\n",
              "Result: 3[2]/4  (75%)[50%]\n\n\n[1]W:>"}));

  // The log lands in the run's own folder, not in "tests" beside the suite. It exists after the
  // run because of keep_folder, and has to be read before the folder is removed.
  const std::vector<std::string> log = lines_of(read_file(r.folder + "/verdicts.out"));
  remove_folder(r.folder);
  // The skipped record leaves no log line, so the indexes below are one less than the test
  // numbers.
  ASSERT_EQ(log.size(), 4u);
  for (const std::string &line : log) EXPECT_TRUE(std::regex_match(line, LOG_LINE)) << line;
  // 59 is the exact length of the expected text, so the two have to change together.
  EXPECT_EQ(log[0].substr(0, 59), "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - acd 0; acn 20; acs 0.00; ");
  // The same mate is shown as d1d8# on the screen but logged with a plain check sign.
  EXPECT_NE(log[0].find("; bm Rd8+; ce 32766; pv d1d8+; c0 \"**-Correct-**\";"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("; bm Rxd5; ce "), std::string::npos) << log[1];
  // Several best moves are logged with nothing between them, Ke2Kf2, where the screen separates
  // them with a space.
  EXPECT_NE(log[1].find("; pv d1xd5 e8e7; c0 \"~Incorrect-?? (Ke2Kf2)\";"), std::string::npos) << log[1];
  // This verdict has another wording in the log than on the screen, "Longer" for "Different". It
  // still raises both counts, from 1[1] to 2[2].
  EXPECT_NE(log[2].find("c0 \"**Longer CM Found**\";"), std::string::npos) << log[2];
  EXPECT_NE(log[3].find("c0 \"**-Correct-**\";"), std::string::npos) << log[3];
}

TEST(EpdSuite, AnalysisNeedsNoBestMoveAndScoresNothing) {
  // Either record would stop "test": the first ends after its four fields, the second has
  // operations but no bm.
  const std::string suite =
      "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -\n"
      "r3k3/8/8/3q4/8/8/8/3RK3 w - - id \"no operation names a move\";\n";
  RunResult r = run_program("epdanaly\nsuite\n0\nyes\nquit\n",
                            {.files = {{"tests/suite.epd", suite}}, .keep_folder = true});
  EXPECT_TRUE(contains_in_order(r.out, {questions("suite", true), "Test #1 : White to play\n", "PV : d1d8# \n",
                                        "Test #2 : White to play\n", "PV : d1d5 e8e7  \n\n[1]W:>"}));
  EXPECT_EQ(r.out.find("Answer"), std::string::npos);
  EXPECT_EQ(r.out.find("Result"), std::string::npos);
  const std::vector<std::string> log = lines_of(read_file(r.folder + "/suite.out"));
  remove_folder(r.folder);
  ASSERT_EQ(log.size(), 2u);
  for (const std::string &line : log) {
    EXPECT_TRUE(std::regex_match(line, LOG_LINE)) << line;
    // LOG_LINE accepts a line with or without c0, so its absence needs a check of its own.
    EXPECT_EQ(line.find("c0"), std::string::npos) << line;
  }
}

TEST(EpdSuite, BlankLineEndsTheRunAndMalformedRecordStopsIt) {
  const std::string mate = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;\n";
  // The mate after the blank line would be Test #3 if blank lines were merely passed over.
  RunResult r = run_program("test\nsuite\n0\nn\nquit\n", {.files = {{"tests/suite.epd", mate + mate + "\n" + mate}}});
  EXPECT_TRUE(contains_in_order(r.out, {"Correct So Far: 2[2]/2\n\n", "Result: 2[2]/2  (100%)[100%]\n\n"}));
  EXPECT_EQ(r.out.find("Test #3"), std::string::npos);

  // A line longer than a record may be is cut, and its rest is not read as
  // the next line: the next record is the line after it.
  const std::string long_line =
      "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; c0 \"" + std::string(600, 'x') + "\";\n";
  // The best move stands within the first 47 characters, so it survives the cut and the record
  // still scores. The short second record has no operations; its error message shows that reading
  // resumed at the right line.
  r = run_program("test\nsuite\n0\ny\nquit\n",
                  {.files = {{"tests/suite.epd", long_line + "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -\n"}},
                   .keep_folder = true});
  EXPECT_TRUE(contains_in_order(r.out, {"Warning: EPD line 1 is longer than 511 characters; the rest of it is "
                                        "ignored.\nTest #1 : ",
                                        "Correct So Far: 1[1]/1\n\nBad EPD before best move.\n[1]W:>"}));
  const std::vector<std::string> log = lines_of(read_file(r.folder + "/suite.out"));
  remove_folder(r.folder);
  // The record scored before the stop keeps its log line; the bad one adds none.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(std::regex_match(log[0], LOG_LINE)) << log[0];

  // A record without its best moves ends the run at once, without a final score.
  r = run_program("test\nsuite\n0\nn\nquit\n",
                  {.files = {{"tests/suite.epd", mate + "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - id \"none\";\n" + mate}}});
  // Unlike the blank line above, this stop prints no Result, and the good third record is never
  // reached.
  EXPECT_TRUE(contains_in_order(r.out, {"Correct So Far: 1[1]/1\n\nNo best move in EPD!\n[1]W:>"}));
  EXPECT_EQ(r.out.find("Test #2"), std::string::npos);
  EXPECT_EQ(r.out.find("Result"), std::string::npos);
}

TEST(EpdSuite, NameTimeAndLogQuestions) {
  const std::string mate = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;\n";
  // Names too short, too long or leaving "tests" are asked again; the
  // limits are bounded; "Yes" in mixed case is no answer for the log.
  RunResult r = run_program("test\n.epd\nabcdefghijklmnopqrstuvwxyz01234\n../suite\nsuite.epd\n50000\nYes\nquit\n",
                            {.files = {{"tests/suite.epd", mate}}, .keep_folder = true});
  const std::string refused = NAME_QUESTION + "   Illegal Name!";
  // The name is accepted with its extension too, and 50000 seconds is cut to 12 hours, which is
  // 43200.
  EXPECT_TRUE(contains_in_order(r.out, {refused + refused + refused + NAME_QUESTION + "suite.epd "
                                        "loaded OK!\nSet Time Limit [5] :-     (Set at 12 Hours)Log to File "
                                        "suite.out [YES/NO]? Test #1 : White to play\n",
                                        "Result: 1[1]/1  (100%)[100%]\n\n"}));
  EXPECT_FALSE(std::filesystem::exists(r.folder + "/suite.out"));
  remove_folder(r.folder);

  // A negative limit is treated like 0.
  r = run_program("test\nsuite\n-3\nno\nquit\n", {.files = {{"tests/suite.epd", mate}}});
  EXPECT_TRUE(contains_in_order(r.out, {"Set Time Limit [5] :-     (Unlimited)Log to File", "Result: 1[1]/1"}));

  // A well-formed name with no file behind it isn't asked again: the command ends, and "quit" is
  // read at the prompt.
  r = run_program("epdanaly\nmissing\nquit\n", {.files = {{"tests/suite.epd", mate}}});
  EXPECT_TRUE(contains_in_order(r.out, {DIRECTORY + "suite.epd\n" + NAME_QUESTION +
                                        "\n!!! Cannot Open File !!!\n\n[1]W:>"}));
}

TEST(EpdSuite, StandardAlgebraicAndOwnFormScoreTheSame) {
  // The same positions with their best moves written as suites write them
  // (O-O, Rd8#, no check signs) and as the log writes them (o-o, Rd8+).
  std::vector<std::string> verdicts[2];
  const char *const suites[2] = {"forms_san.epd", "forms_own.epd"};
  for (int i = 0; i < 2; ++i) {
    // Both fixtures run under the same name, so only the spelling of the moves differs between the
    // two runs.
    RunResult r = run_program("test\nforms\n0\nn\nquit\n", {.files = {{"tests/forms.epd", fixture(suites[i])}}});
    // Percentages are rounded down: 8 of 9 is 88.8, shown as 88, and 1 of 9 is 11.1, shown as 11.
    EXPECT_TRUE(contains_in_order(r.out, {"Result: 8[1]/9  (88%)[11%]\n"})) << suites[i];
    // The answers are spelled differently in the two suites, so only the tail from the last double
    // space is kept: "---Answer: Rd8#     **-Correct-**" leaves the verdict with two spaces before
    // it.
    for (const std::string &line : lines_of(r.out))
      if (line.rfind("---Answer", 0) == 0) verdicts[i].push_back(line.substr(line.rfind("  ")));
  }
  // Without this count, two empty lists would compare as equal.
  EXPECT_EQ(verdicts[0].size(), 9u);
  EXPECT_EQ(verdicts[0], verdicts[1]);
}

TEST(EpdSuite, TacticalSuiteRunsThroughTestAndAnalysis) {
  const std::string suite = fixture("tactics.epd");
  // Taken from the file, so the suite can grow without a change here. It must hold no blank line,
  // which would end the run early and leave the last test number short.
  const std::size_t records = lines_of(suite).size();
  for (const char *command : {"test", "epdanaly"}) {
    RunResult r = run_program(std::string(command) + "\ntactics\n0\ny\nquit\n",
                              {.files = {{"tests/tactics.epd", suite}}, .keep_folder = true});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.out.find("Test #" + std::to_string(records) + " : "), std::string::npos) << command;
    EXPECT_EQ(r.out.find("skipped"), std::string::npos) << command;
    if (std::string(command) == "test") {
      // Just the total is fixed; the scores are matched by shape, so a change in the search that
      // solves more or fewer records doesn't fail the test.
      EXPECT_TRUE(std::regex_search(r.out, std::regex("\nResult: \\d+\\[\\d+\\]/" + std::to_string(records) +
                                                      "  \\(\\d+%\\)\\[\\d+%\\]\n\n")));
    }
    const std::vector<std::string> log = lines_of(read_file(r.folder + "/tactics.out"));
    remove_folder(r.folder);
    EXPECT_EQ(log.size(), records) << command;
    for (const std::string &line : log) EXPECT_TRUE(std::regex_match(line, LOG_LINE)) << line;
  }
}

TEST(EpdSuite, EveryMalformedRecordMessageStopsTheRun) {
  struct Case {
    const char *record;
    const char *message;
  };
  // The records break off one step later each time: after the board, the castling field and the en
  // passant field, then with no bm, then with a bm that lacks its semicolon.
  const Case cases[] = {
      {"8/8/8/8/8/8/8/K1k5", "Bad EPD before side to move."},
      {"8/8/8/8/8/8/8/K1k5 w -", "Bad EPD before E-P square."},
      {"8/8/8/8/8/8/8/K1k5 w - -", "Bad EPD before best move."},
      {"8/8/8/8/8/8/8/K1k5 w - - id \"x\";", "No best move in EPD!"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm Kb1", "Bad Best Move Data in EPD!\n"},
  };
  for (const Case &c : cases) {
    // A second record with all its fields follows each bad one, so the missing "Test #" shows that
    // the run stopped instead of moving on.
    const std::string suite = std::string(c.record) + "\n8/8/8/8/8/8/8/K1k5 w - - bm Kb1;\n";
    RunResult r = run_program("test\nsuite\n0\nn\nquit\n", {.files = {{"tests/suite.epd", suite}}});
    EXPECT_TRUE(contains_in_order(r.out, {"[YES/NO]? " + std::string(c.message) + "\n[1]W:>"})) << c.record;
    EXPECT_EQ(r.out.find("Test #"), std::string::npos) << c.record;
  }
}
