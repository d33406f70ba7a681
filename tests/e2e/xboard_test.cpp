// xboard mode through the real program: the quiet output, the protocol
// commands' replies and the computer's answers in the protocol's forms.
#include <string>

#include "e2e/run.h"

namespace {
// Everything up to and including the reply to "xboard".
const std::string XBOARD_ON = std::string(WELCOME_NO_BOOK) + "\n[1]W:>" + "\n";
}  // namespace

TEST(Xboard, QuietOutputAndTheRepliesToUnknownLines) {
  RunResult r = run_program(
      "xboard\nprotover 2\nnew\nrandom\nlevel 40 1 0\npost\nhard\neasy\nforce\nedit\ncomputer\nbm\nping 1\n?\n"
      "accepted\n\nsd 3\nst 2\ntime 6000\notim 6000\nnopost\nanalyze\nquit\n");
  EXPECT_EQ(r.out, XBOARD_ON + "    Unknown Command!\n" + "    Unknown Command!\n" + "    Unknown Command!\n" +
                       "    Unknown Command!\n" + "Error (unknown command): analyze" + GOODBYE);
  EXPECT_EQ(r.status, 1);
}

TEST(Xboard, SideCommandsKeepTheirMessages) {
  RunResult r = run_program("xboard\nforce\nblack\nwhite\nforce\nquit\n");
  EXPECT_EQ(r.out, XBOARD_ON + "Varnholt Plays Black!\n" + "Varnholt Plays White!\n" + GOODBYE);
}

TEST(Xboard, InterfaceMovesAreTypedMovesWithoutPromptsOrBoards) {
  RunResult r = run_program("xboard\nforce\ne2e4\ne7e5\ne2e4\nquit\n");
  EXPECT_EQ(r.out, XBOARD_ON + "    Illegal Move!\n" + GOODBYE);
}
