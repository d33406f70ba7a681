// The chess clocks with a driven wall clock: VARNHOLT_CLOCK=start+step makes
// each reading step seconds later than the one before, so nothing sleeps.
#include <string>

#include "e2e/run.h"

namespace {
const std::string P = "\n[1]W:>";

std::string session(const std::string &body) { return std::string(WELCOME_NO_BOOK) + body + GOODBYE; }
}  // namespace

TEST(Clock, ShowsStoredValuesWhileTheTimerIsOff) {
  RunResult r = run_program("clock\nCLOCK\nquit\n", {.env = {"VARNHOLT_CLOCK=1000+50"}});
  EXPECT_EQ(r.out, session(P + "TIMER OFF  White: 300s  Black: 300s\n" + P + "TIMER OFF  White: 300s  Black: 300s\n" + P));
}

TEST(Clock, TimerChargesTheSideToMove) {
  // Readings: 1000 at start, 1007 timer on, 1014 clock, 1021 timer off.
  RunResult r = run_program("timer\nclock\ntimer\nclock\nquit\n", {.env = {"VARNHOLT_CLOCK=1000+7"}});
  EXPECT_EQ(r.out, session(P + "TIMER ON!\n" + P + "TIMER ON  White: 293s  Black: 300s\n" + P + "TIMER OFF!\n" + P +
                           "TIMER OFF  White: 286s  Black: 300s\n" + P));
}

TEST(Clock, SetSkipsOtherCharactersAndTakesAnyNumber) {
  // The last value is asked again for the line that holds no number.
  const std::string asked = "Which Player [W/B]? - New Clock Value - New Clock Value Set!\n";
  RunResult r = run_program("set\nx\nb\n120\nSET\nw\n-5\nset\nW\nclock\n7\nclock\nquit\n");
  EXPECT_EQ(r.out, session(P + asked + P + P + asked + P + P + "Which Player [W/B]? - New Clock Value - " + asked.substr(22) +
                           P + P + "TIMER OFF  White: 7s  Black: 120s\n" + P));
}

TEST(Clock, MoveOnTheClockChargesTheSideThatMoved) {
  // Readings: 1000 at start, 1013 timer on, 1026 after White's move, 1039
  // after Black's.
  RunResult r = run_program("timer\ne2e4\ne7e5\nquit\n", {.env = {"VARNHOLT_CLOCK=1000+13"}});
  EXPECT_EQ(r.out, session(P + "TIMER ON!\n" + P + "White: 287s  Black: 300s\n" + "\n[1]B:>" +
                           "White: 287s  Black: 287s\n" + "\n[2]W:>"));
}

TEST(Clock, RunningOutStopsTheClocks) {
  RunResult r = run_program("set\nw\n5\ntimer\ne2e4\nclock\nquit\n", {.env = {"VARNHOLT_CLOCK=1000+13"}});
  EXPECT_TRUE(contains_in_order(r.out, {"TIMER ON!\n" + P, "White: -8s  Black: 300s\nWHITE is out of time!\n\n[1]B:>",
                                        "TIMER OFF  White: -8s  Black: 300s\n"}));
  r = run_program("set\nb\n0\ntimer\ne2e4\nquit\n", {.env = {"VARNHOLT_CLOCK=1000"}});
  EXPECT_TRUE(contains_in_order(r.out, {"White: 300s  Black: 0s\nBLACK is out of time!\n\n[1]B:>"}));
}
