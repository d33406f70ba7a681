// The book self-test: its questions, the entries it skips or ignores for
// their weight, and its verdicts with the book move's share. Searches run
// without a time limit (one iteration).
#include <string>

#include "e2e/run.h"

namespace {
const std::string QUESTIONS =
    "Thinking time (s) : Ignore Entries with > # Total Weighting : Ignore first # entries : Number of Entries to "
    "Study : ";
const std::string MATE_KEY = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -";
// Four entries: the initial position (weight 4), then the back-rank mate
// position three times with the mate at 3 of 4, absent, and alone at weight 0.
const std::string BOOK = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\ne2e4{3} d2d4{1}\n" + MATE_KEY +
                         "\nd1d8{3} g1f1{1}\n" + MATE_KEY + "\ng1f1{2} h2h3{0}\n" + MATE_KEY + "\nd1d8{0}\n#END#\n";
const std::string SUGGESTED = "Suggested Best Move = D1 - D8  Move Score = 49999999\n";
}  // namespace

TEST(BookSelftest, SkipsStudiesAndGivesTheBookMoveShare) {
  // One entry skipped, then two studied: the count ends the walk before the fourth.
  RunResult r = run_program("selftest\n0\n100\n1\n2\nquit\n", {.files = {{"book.dat", BOOK}}});
  EXPECT_TRUE(contains_in_order(
      r.out, {QUESTIONS + "Ignoring .\nStudying position #2 = " + MATE_KEY + "\nD1 - D8{3} G1 - F1{1} \n",
              "PV : d1d8# \n" + SUGGESTED + "Book Move! (75%)\n", "\nStudying position #3 = " + MATE_KEY + "\n",
              SUGGESTED + "Does Not Agree With Book!\nStudy Finished!\n"}));
  EXPECT_EQ(r.out.find("Studying position #4"), std::string::npos);
}

TEST(BookSelftest, CeilingAndSkipDecideWhatIsStudied) {
  // A ceiling of 0 ignores every entry with weight: "Ignoring " once, a dot each.
  RunResult r = run_program("selftest\n0\n0\n0\n9\nquit\n", {.files = {{"book.dat", BOOK}}});
  EXPECT_TRUE(contains_in_order(r.out, {QUESTIONS + "Ignoring ...\nStudying position #4 = ", "Study Finished!\n"}));

  // After the skipped entries, the next one ignored for its weight starts
  // its own "Ignoring "; an entry whose weights add up to 0 gives its move 0%.
  r = run_program("selftest\n0\n1\n1\n1\nquit\n", {.files = {{"book.dat", BOOK}}});
  EXPECT_TRUE(contains_in_order(r.out, {QUESTIONS + "Ignoring .Ignoring ..\nStudying position #4 = " + MATE_KEY +
                                        "\nD1 - D8{0} \n", SUGGESTED + "Book Move! (0%)\nStudy Finished!\n"}));
}
