// The front end's two globals, read by the other subsystems.
#include "front/state.h"

#include <cstdio>

int xboard_mode = 0;
char games_folder[16] = "games/";

bool refuse_when_history_full(FrontState &fs) {
  const GameState &g = fs.game;
  if (history_index(g.side_to_move, g.move_number) < HISTORY_SIZE) return false;
  std::fputs("\nThe game record is full: no further move can be played.\n", stdout);
  fs.settings.computer_side = 0;
  fs.settings.automoves_left = 0;
  return true;
}
