// The perft tool: the count on the last line, the speed line before it, the
// root moves with --divide, and refusals.
#include <string>

#include "e2e/run.h"

namespace {

std::string last_line(const std::string &out) {
  std::string text = out;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::size_t nl = text.rfind('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}

}  // namespace

TEST(PerftTool, CountsTheMiddlegamePosition) {
  RunResult r = run_tool("perft", {"3", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(last_line(r.out), "97862");
  EXPECT_TRUE(contains_in_order(r.out, {"speed: ", " leaves per second", "\n97862\n"}));
}

TEST(PerftTool, DivideListsRootMovesInCoordinateForm) {
  RunResult r = run_tool("perft", {"--divide", "2", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1"});
  EXPECT_EQ(r.status, 0);
  // After b7xa8=Q the black king has only d7, e7 and f7.
  EXPECT_TRUE(contains_in_order(r.out, {"e1d2: ", "b7b8q: ", "b7b8n: ", "b7b8b: ", "b7a8q: 3\n", "b7a8b: "}));
  EXPECT_EQ(r.out.find("b7b8r"), std::string::npos);
}

TEST(PerftTool, RefusesBadArguments) {
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {}, {"3"}, {"x", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"}, {"99", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
           {"2", "not a position"}, {"2", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"}, {"--fast", "1", "4k3/8/8/8/8/8/8/4K3 w - -"}}) {
    RunResult r = run_tool("perft", args);
    EXPECT_EQ(r.status, 1) << (args.empty() ? "" : args.back());
    EXPECT_FALSE(r.out.empty());
  }
}
