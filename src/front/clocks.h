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
// The tournament setting's budget in tenths of a second, from the own clock
// and the increment (both in tenths), the moves per period of the control
// (0 for the whole game) and the move number: twice an even share of the
// clock over the moves still to come plus most of the increment, with a
// second and a half held back.
int tournament_budget(int move_number, int own, int increment, int control_moves);
// The budget of the computer's move for the side to move, in tenths of a
// second: from the clocks when they run, else the time limit; 0 for a hint.
int move_time_budget(const FrontState &fs);
