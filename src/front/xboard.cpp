// The xboard protocol commands.
#include "front/xboard.h"

void xboard_command(FrontState &) {}
void random_command(FrontState &) {}
void result_command(FrontState &, const char *) {}
void time_command(FrontState &, const char *) {}
void sd_command(FrontState &, const char *) {}
void st_command(FrontState &, const char *) {}
