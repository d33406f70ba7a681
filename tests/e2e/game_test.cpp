// Whole games played by two people at the prompt, to checkmate, stalemate
// and a draw by repetition, with the prompt's check marks on the way.
#include <string>
#include <vector>

#include "e2e/run.h"
#include "e2e/script.h"

using namespace script;

TEST(Game, ToCheckmate) {
  Script s;
  play_all(s, {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "c6d4", "f3e5", "d8g5", "e5f7", "g5g2", "h1f1"});
  say(s, "g5e4", "    Illegal Move!\n");  // the queen has gone from g5
  play(s, "g2e4", "\nCheck!", "+");
  say(s, "d2d3", "    That Would Leave You In Check!\n");
  play(s, "c4e2");
  play(s, "d4f3", "\nCHECKMATE!!", "#");
  say(s, "e2f3", "    That Would Leave You In Check!\n");  // the bishop is pinned
  say(s, "b", board({"r.b.kbnr", "pppp.Npp", "........", "........", "....q...", ".....n..", "PPPPBP.P",
                     "RNBQKR.."}));
  run_and_compare(s);
}

TEST(Game, ToStalemate) {
  Script s;
  play_all(s, {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6"});
  play(s, "c7d7", "\nCheck!", "+");
  play_all(s, {"e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6"});
  play(s, "c8e6", "", "$");
  say(s, "g6g5", "    That Would Leave You In Check!\n");
  say(s, "g7g5", "    Illegal Move!\n");
  say(s, "b", board({".....bnr", "....p.pq", "....Qpkr", ".......p", ".......P", "....P...", "PPPP.PP.",
                     "RNB.KBNR"}));
  run_and_compare(s);
}

TEST(Game, ToADrawByRepetition) {
  Script s;
  play_all(s, {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5", "0-0", "o-o"});
  play_all(s, {"c4b5", "c5b4", "b5c4", "b4c5", "c4b5", "c5b4", "b5c4"});
  play(s, "b4c5", "You May Claim DRAW by repetition!\n");
  say(s, "b", board({"rnbq.rk.", "pppp.ppp", ".....n..", "..b.p...", "..B.P...", ".....N..", "PPPP.PPP",
                     "RNBQ.RK."}));
  run_and_compare(s);
}
