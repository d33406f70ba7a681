// What the tournament search keeps: the per-ply frames, lines, histories and
// static-value cache of one searcher, and the table the searches share.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "board/board.h"
#include "board/hashtable.h"
#include "board/men.h"
#include "board/movegen.h"
#include "board/moves.h"
#include "eval/tuned.h"

// One entry of the tournament search's table as the search reads it.
struct TournamentEntry {
  std::int16_t score = 0;
  std::uint16_t move = 0;
  std::int8_t depth = 0;
  std::uint8_t bound = 0;  // 0: nothing stored
  std::uint8_t generation = 0;
};

// The table the tournament searches of all threads share. Each entry is two
// 64-bit words, its data and the position's key XOR the data, each read and
// written whole (atomically, without order): an entry that two threads wrote
// at once no longer matches its key and reads as empty. Allocated (zeroed,
// pages on first touch) when the first search needs it, again only when its
// size changes.
struct TournamentTable {
  std::unique_ptr<std::uint64_t[], FreeBlock> words;  // entry i: words 2i (key ^ data), 2i + 1 (data)
  std::uint64_t mask = 0;  // entries - 1
  int size_setting = -1;   // 2^n kilobytes
  std::uint8_t generation = 0;
};

// The largest size setting: 2^30 kilobytes, a terabyte.
constexpr int TOURNAMENT_TABLE_SIZE_MAX = 30;

// A table of 2^n kilobytes (n from 0 to the largest), empty; false, and the
// old table as it was, when the memory cannot be had.
bool tournament_table_resize(TournamentTable &table, int n);
// Empties every entry.
void tournament_table_clear(TournamentTable &table);

inline std::uint64_t tournament_pack(const TournamentEntry &e) {
  return std::uint64_t{static_cast<std::uint16_t>(e.score)} | std::uint64_t{e.move} << 16 |
         std::uint64_t{static_cast<std::uint8_t>(e.depth)} << 32 | std::uint64_t{e.bound} << 40 |
         std::uint64_t{e.generation} << 48;
}

inline TournamentEntry tournament_unpack(std::uint64_t data) {
  TournamentEntry e;
  e.score = static_cast<std::int16_t>(static_cast<std::uint16_t>(data));
  e.move = static_cast<std::uint16_t>(data >> 16);
  e.depth = static_cast<std::int8_t>(static_cast<std::uint8_t>(data >> 32));
  e.bound = static_cast<std::uint8_t>(data >> 40);
  e.generation = static_cast<std::uint8_t>(data >> 48);
  return e;
}

// The entry slot of `key`, read whole: its data, and whether it holds `key`.
inline bool tournament_read(const TournamentTable &table, std::uint64_t key, TournamentEntry &out) {
  std::uint64_t *slot = &table.words[2 * (key & table.mask)];
  const std::uint64_t check = std::atomic_ref<std::uint64_t>(slot[0]).load(std::memory_order_relaxed);
  const std::uint64_t data = std::atomic_ref<std::uint64_t>(slot[1]).load(std::memory_order_relaxed);
  out = tournament_unpack(data);
  return (check ^ data) == key;
}

// The stored entry of `key`; false when the table holds none for it.
inline bool tournament_probe(const TournamentTable &table, std::uint64_t key, TournamentEntry &out) {
  return tournament_read(table, key, out) && out.bound != 0;
}

inline void tournament_write(TournamentTable &table, std::uint64_t key, const TournamentEntry &e) {
  std::uint64_t *slot = &table.words[2 * (key & table.mask)];
  const std::uint64_t data = tournament_pack(e);
  std::atomic_ref<std::uint64_t>(slot[0]).store(key ^ data, std::memory_order_relaxed);
  std::atomic_ref<std::uint64_t>(slot[1]).store(data, std::memory_order_relaxed);
}

// The most quiet moves of a node whose history a cut-off lowers.
constexpr int TRIED_MAX = 64;
// History values stay within +-HISTORY_MAX.
constexpr int HISTORY_MAX = 16384;

struct TournamentFrame {
  CastleRights castle;
  int material = 0;
  int white_material = 0;
  int black_material = 0;
  int side = WHITE;
  int in_check = 0;
  int halfmove = 0;
  int static_eval = 0;
  std::uint64_t key = 0;  // placement and side
  MoveRec last{};
  bool has_last = false;
  std::uint16_t killer[2] = {0, 0};
  std::uint16_t excluded = 0;  // the move a singular test leaves out, while it runs
  std::uint16_t tried[TRIED_MAX];  // quiet moves searched before the cut-off (64 * from + to)
  int scores[MAX_MOVES];
};

// Static values already worked out, by position (placement, side, rights).
constexpr int EVAL_CACHE_SIZE = 1 << 18;
struct CachedEval {
  std::uint32_t lock = 0;
  std::int32_t value = 0;
};

// The most root moves one search gives a line of their own.
constexpr int TOURNAMENT_LINES_MAX = 64;

// One of several best lines of an iteration: its score and its moves.
struct TournamentLine {
  int score = 0;
  int length = 0;
  MoveRec moves[MAX_PLY];
};

struct TournamentWork {
  CachedEval eval_cache[EVAL_CACHE_SIZE];
  TunedWork tuned;  // the evaluation's pawn cache
  TournamentFrame frame[MAX_PLY];
  MoveRec pv[MAX_PLY][MAX_PLY];
  int pv_length[MAX_PLY];
  int history[2][64][64];
  Men men;

  // Positions of the game before the root (oldest first), then the path.
  std::uint64_t seen[HISTORY_SIZE + MAX_PLY + 2];
  int history_count = 0;

  long nodes = 0;
  int seldepth = 0;  // the deepest ply any node of the last search stood on
  int root_depth = 1;
  // The last search's line and time, for its result.
  MoveRec line[MAX_PLY];
  int line_length = 0;
  std::int64_t elapsed = 0;
  bool aborted = false;
  std::chrono::steady_clock::time_point start;
  std::int64_t hard_ms = 0;
  // With several lines: those of the iteration under way, best first.
  TournamentLine lines[TOURNAMENT_LINES_MAX];
};
