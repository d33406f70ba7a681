// UCI mode: the protocol most chess GUIs and tools speak. The command loop
// enters it on "uci"; from then on only protocol lines are read and written,
// standard input is read on a thread of its own (front/uci_reader.h), and the
// search is told to stop through search/stop.h.
#pragma once
#include <string>

#include "front/state.h"

// Runs UCI mode until "quit" or the end of input.
[[noreturn]] void uci_mode(FrontState &fs);

// The time of one move from the clock the GUI sent, in milliseconds: the
// search aims at `target` and is ended at `hard`; -1 for both when the GUI
// sent no clock for the side to move.
struct UciBudget {
  long long target = -1;
  long long hard = -1;
};
// own_ms < 0: no clock. movestogo 0: sudden death or increment. movetime
// (when >= 0) wins over the clock. Move Overhead is kept back from each.
UciBudget uci_budget(long long own_ms, long long inc_ms, int movestogo, long long movetime_ms, int overhead_ms);

// Table size setting (2^n kbytes) for a Hash option value in megabytes:
// the largest table that fits.
int uci_hash_size(int megabytes);
