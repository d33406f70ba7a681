// The search driver: iterative deepening over comp with its console and
// xboard output, stop rules and clock.
#pragma once
#include <cstdint>

#include "board/board.h"
#include "board/moves.h"
#include "search/alphabeta.h"

// Searches the root record (ply 0, filled by the caller) and returns the best
// move: from file -1 when none; its score is relative to the root's static
// value unless it carries a mate mark, and 0 after a drawn best line.
// hash_size 0 = no table; analysis 1 for the analysis tools; min_depth is the
// number of iterations the clock never cuts short.
MoveRec think(Board &board, int hash_size, int post, int analysis, int min_depth);

// The one-line progress display while the root and ply 1 try their moves.
void show_progress(int ply, int index, int count);
// The search's clock: milliseconds of a monotonic clock, as a signed 32-bit
// value that may wrap.
std::int32_t clock_ms();
// Tenths of a second since the clock value `start`.
double elapsed_tenths(std::int32_t start);
// A duration in words ("2.50 Seconds", "6 Minutes, 12 Seconds").
void print_duration(double tenths);
// "\nPV : " and the moves of pv row `ply`.
void print_pv(int ply);
