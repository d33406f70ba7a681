// Position and history commands.
#include "front/position.h"

void retake_command(FrontState &, const char *) {}
void analy_command(FrontState &) {}
void moves_command(FrontState &) {}
void danger_command(FrontState &) {}
