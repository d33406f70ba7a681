// The front end's two globals, read by the other subsystems.
#include "front/state.h"

int xboard_mode = 0;
char games_folder[16] = "games/";
