// Chess clocks.
#include "front/clocks.h"

void charge_clocks(FrontState &) {}
void timer_command(FrontState &) {}
void clock_command(FrontState &) {}
void set_command(FrontState &) {}
