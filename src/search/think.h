// The search driver: iterative deepening over comp with its console and
// xboard output, stop rules and clock.
#pragma once
#include <cstdint>

#include "board/board.h"
#include "board/moves.h"
#include "search/alphabeta.h"
#include "search/request.h"

// Searches the request's position and reports the best move with its line
// and counts. The root record is the search's own: filled from the request
// at the start, its repetition lists emptied at the end.
SearchResult think(const SearchRequest &request);
// Fills the root record (ply 0) from the request, as think does first: the
// piece counts, check, material, repetition lists, an open window.
void open_root(const SearchRequest &request);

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
