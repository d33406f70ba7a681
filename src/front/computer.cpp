// The computer's move.
#include "front/computer.h"

void comp_command(FrontState &) {}
