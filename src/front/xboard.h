// The xboard protocol commands.
#pragma once
#include "front/state.h"

void xboard_command(FrontState &fs);
void random_command(FrontState &fs);
void result_command(FrontState &fs, const char *line);
// "time" and "otim" with a number of centiseconds.
void time_command(FrontState &fs, const char *line);
void sd_command(FrontState &fs, const char *line);
void st_command(FrontState &fs, const char *line);
