// Whole games played by two people at the prompt, to checkmate, stalemate
// and a draw by repetition, with the prompt's check marks on the way.
#include <string>
#include <vector>

#include "e2e/run.h"
#include "e2e/script.h"

using namespace script;

TEST(Game, ToADrawByRepetition) {
  Script s;
  play_all(s, {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5", "0-0", "o-o"});
  play_all(s, {"c4b5", "c5b4", "b5c4", "b4c5", "c4b5", "c5b4", "b5c4"});
  play(s, "b4c5", "You May Claim DRAW by repetition!\n");
  say(s, "b", board({"rnbq.rk.", "pppp.ppp", ".....n..", "..b.p...", "..B.P...", ".....N..", "PPPP.PPP",
                     "RNBQ.RK."}));
  run_and_compare(s);
}
