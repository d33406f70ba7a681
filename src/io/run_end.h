// The end of a run: the farewell text and the normal way the program stops.
#pragma once

void say_goodbye();
// Ends the run as quit does: farewell text, exit status 1.
[[noreturn]] void end_program();
