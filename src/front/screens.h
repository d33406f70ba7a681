// The settings commands and the information screens.
#pragma once
#include "front/state.h"

// Declares five screens that only print and ten commands that change settings in the FrontState
// passed in; depth_command also receives the typed line, which may carry its number.
void help_screen();
void comphelp_screen();
void analyhelp_screen();
void about_screen();
void credits_screen();

void skill_command(FrontState &fs);
void hash_command(FrontState &fs);
void limit_command(FrontState &fs);
void qui_command(FrontState &fs);
void cmove_command(FrontState &fs);
void death_command(FrontState &fs);
void book_command(FrontState &fs);
void learn_command(FrontState &fs);
void depth_command(FrontState &fs, const char *line);
void auto_command(FrontState &fs);
