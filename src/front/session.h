// Resignation and the command-line number reader; the farewell and the
// normal end of the run are in io/run_end.h.
#pragma once

// The side to move resigns; the run ends.
[[noreturn]] void resign_program(int side_to_move);
// Reads a whole number from a command-line argument from index `start`.
int parse_option_number(const char *text, int start);
