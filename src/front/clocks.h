// Chess clocks: charging at the prompt, the clock commands, time budgets.
#pragma once
#include <cstdint>

#include "front/state.h"

// Wall-clock seconds. VARNHOLT_CLOCK="start+step" replaces the real time by
// start, start + step, start + 2 step, ... on successive reads (for tests).
std::int64_t wall_seconds();

// Charges the side that has just moved when the clocks run (top of a pass).
void charge_clocks(FrontState &fs);
void timer_command(FrontState &fs);
void clock_command(FrontState &fs);
void set_command(FrontState &fs);

// Tenths of a second for one move, from the move number, both clocks (in
// tenths) and both sides' material points.
int time_budget(int move_number, int own, int opp, int own_material, int opp_material);
// The budget of the computer's move for the side to move, in tenths of a
// second: from the clocks when they run, else the time limit; 0 for a hint.
int move_time_budget(const FrontState &fs);
