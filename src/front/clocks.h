// Chess clocks: charging at the prompt, the clock commands, time budgets.
#pragma once
#include "front/state.h"

// Charges the side that has just moved when the clocks run (top of a pass).
void charge_clocks(FrontState &fs);
void timer_command(FrontState &fs);
void clock_command(FrontState &fs);
void set_command(FrontState &fs);
