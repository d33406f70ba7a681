// The search's fixed benchmark: a set of positions searched to a fixed depth
// without a time limit, shared by build/bench and the test that pins its
// node counts; and the one-call search of a FEN position it is built on.
#pragma once
#include "board/moves.h"

struct BenchPosition {
  const char *name;
  const char *fen;
};

constexpr int BENCH_POSITION_COUNT = 10;
extern const BenchPosition bench_positions[BENCH_POSITION_COUNT];
constexpr int BENCH_DEPTH = 5;       // iterations (full-width plies less one)
constexpr int BENCH_HASH_SIZE = 14;  // the default table
constexpr unsigned BENCH_SEED = 20241;

// How a FEN position is searched: think's arguments and the root's settings.
struct SearchSetup {
  int min_depth = BENCH_DEPTH;
  int hash_size = BENCH_HASH_SIZE;
  int quiet_depth = 1;
  int time_limit = 0;  // tenths of a second; 0 = no limit
  int analysis = 1;
  int post = 0;
};

struct SearchOutcome {
  MoveRec best{};
  long nodes = 0;       // node_count as the search counts it
  double tenths = 0.0;  // wall time of the search
};

// Seeds the random generator with the fixed value and fills the key and
// evaluation tables from it, so node counts repeat from run to run.
void bench_prepare();
// Fills the root record from the FEN and runs think; false when the FEN
// cannot be read.
bool search_fen(const char *fen, const SearchSetup &setup, SearchOutcome &out);
