// Move entry.
#include "front/entry.h"

void castle_entry(FrontState &, int) {}
void ep_entry(FrontState &) {}
void move_entry(FrontState &, const char *) {}
