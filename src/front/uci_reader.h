// Standard input in UCI mode: a thread of its own reads whole lines while the
// search runs, queues them, and raises the search's stop flag so that the
// search hands them to the protocol at its next check. Nothing else runs on
// that thread.
#pragma once
#include <string>

// One line of input, or the end of input.
struct InputLine {
  std::string text;
  bool end = false;
};

// Starts the reader thread (once); input from now on is read only there.
void uci_reader_start();
// The next queued line; waits for one (without polling) when `wait` is set,
// else returns false when none is queued.
bool uci_next_line(InputLine &line, bool wait);
