// Settings commands and information screens.
#include "front/screens.h"

void help_screen() {}
void comphelp_screen() {}
void analyhelp_screen() {}
void about_screen() {}
void credits_screen() {}
void skill_command(FrontState &) {}
void hash_command(FrontState &) {}
void limit_command(FrontState &) {}
void qui_command(FrontState &) {}
void cmove_command(FrontState &) {}
void death_command(FrontState &) {}
void book_command(FrontState &) {}
void learn_command(FrontState &) {}
void depth_command(FrontState &, const char *) {}
void auto_command(FrontState &) {}
