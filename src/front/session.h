// The end of a run: the farewell text and the ways the program stops.
#pragma once

void say_goodbye();
// Ends the run as quit does: farewell text, exit status 1.
[[noreturn]] void end_program();
// The side to move resigns; the run ends.
[[noreturn]] void resign_program(int side_to_move);
// Reads a whole number from a command-line argument from index `start`.
int parse_option_number(const char *text, int start);
