// The tournament search's evaluation: tapered middlegame and endgame terms
// whose weights were fitted to game results (tools/TUNING.md). Every term is
// a count of something on the board times a weight pair of the table in
// tuned_weights.h, so that the tuner can read the counts (a trace) instead of
// the score. The full-width search keeps defsc.
#pragma once
#include <cstdint>

#include "board/board.h"
#include "board/men.h"

// The weights' layout: each term a run of weight pairs in the table.
enum TunedTerm : int {
  TUNED_MATERIAL = 0,                        // by kind - 1: pawn, rook, knight, bishop, queen
  TUNED_PSQT = TUNED_MATERIAL + 5,           // by kind - 1, then row * 4 + file folded to a..d (White's view)
  TUNED_MOBILITY_KNIGHT = TUNED_PSQT + 6 * 32,  // by reachable squares
  TUNED_MOBILITY_BISHOP = TUNED_MOBILITY_KNIGHT + 9,
  TUNED_MOBILITY_ROOK = TUNED_MOBILITY_BISHOP + 14,
  TUNED_MOBILITY_QUEEN = TUNED_MOBILITY_ROOK + 15,
  TUNED_KING_ZONE_ATTACK = TUNED_MOBILITY_QUEEN + 28,  // by attacker kind - 2: zone squares it attacks
  TUNED_KING_ATTACKERS = TUNED_KING_ZONE_ATTACK + 4,   // by the number of pieces attacking the zone, 0..5+
  TUNED_SAFE_CHECK = TUNED_KING_ATTACKERS + 6,         // by checker kind - 2: squares it could check from safely
  TUNED_SHIELD_NEAR = TUNED_SAFE_CHECK + 4,            // own pawns one row before the king's files
  TUNED_SHIELD_FAR = TUNED_SHIELD_NEAR + 1,            // two rows before
  TUNED_KING_OPEN_FILE = TUNED_SHIELD_FAR + 1,         // king's files without an own pawn
  TUNED_PAWN_STORM = TUNED_KING_OPEN_FILE + 1,         // enemy pawns within three rows before the king's files
  TUNED_PASSED = TUNED_PAWN_STORM + 1,                 // by relative rank 0..7
  TUNED_PASSED_OWN_KING = TUNED_PASSED + 8,            // own king's distance to the stop square, times rank weight
  TUNED_PASSED_ENEMY_KING = TUNED_PASSED_OWN_KING + 1,  // the enemy king's
  TUNED_PASSED_BLOCKED = TUNED_PASSED_ENEMY_KING + 1,  // stop square occupied, times rank weight
  TUNED_ISOLATED = TUNED_PASSED_BLOCKED + 1,
  TUNED_DOUBLED = TUNED_ISOLATED + 1,
  TUNED_BACKWARD = TUNED_DOUBLED + 1,
  TUNED_SUPPORTED = TUNED_BACKWARD + 1,  // a pawn defended by a pawn
  TUNED_PHALANX = TUNED_SUPPORTED + 1,   // a pawn beside a pawn on its row
  TUNED_ROOK_OPEN = TUNED_PHALANX + 1,
  TUNED_ROOK_HALF_OPEN = TUNED_ROOK_OPEN + 1,
  TUNED_ROOK_SEVENTH = TUNED_ROOK_HALF_OPEN + 1,
  TUNED_BISHOP_PAIR = TUNED_ROOK_SEVENTH + 1,
  TUNED_KNIGHT_OUTPOST = TUNED_BISHOP_PAIR + 1,
  TUNED_THREAT_PAWN_MINOR = TUNED_KNIGHT_OUTPOST + 1,  // a knight or bishop attacked by a pawn
  TUNED_THREAT_PAWN_MAJOR = TUNED_THREAT_PAWN_MINOR + 1,
  TUNED_THREAT_MINOR_MAJOR = TUNED_THREAT_PAWN_MAJOR + 1,  // a rook or queen attacked by a knight or bishop
  TUNED_THREAT_ROOK_QUEEN = TUNED_THREAT_MINOR_MAJOR + 1,
  TUNED_HANGING = TUNED_THREAT_ROOK_QUEEN + 1,  // a piece attacked and not defended
  TUNED_TEMPO = TUNED_HANGING + 1,
  // King danger, growing with its square: zone attacks (two for a queen's,
  // one for another piece's) and safe checks, squared over 8, when at least
  // two pieces with the queen among them attack the zone.
  TUNED_KING_DANGER = TUNED_TEMPO + 1,
  TUNED_PASSED_FREE = TUNED_KING_DANGER + 1,       // nothing on the squares before it, times rank weight
  TUNED_PASSED_SAFE_STOP = TUNED_PASSED_FREE + 1,  // its stop square not attacked by the enemy, times rank weight
  TUNED_WEIGHT_COUNT = TUNED_PASSED_SAFE_STOP + 1,
};

struct TunedWeight {
  std::int16_t mg;
  std::int16_t eg;
};

// Names and runs of the terms, for the tuner's table file.
struct TunedTermName {
  const char *name;
  int offset;
  int count;
};
extern const TunedTermName tuned_term_names[];
extern const int tuned_term_name_count;

// The full game phase: knights and bishops 1, rooks 2, queens 4.
constexpr int TUNED_PHASE_FULL = 24;
// The endgame part is scaled by scale / 64 (drawish endings).
constexpr int TUNED_SCALE_FULL = 64;

// The counts behind one score, White's minus Black's.
struct TunedTrace {
  std::int16_t count[TUNED_WEIGHT_COUNT];
  int phase;
  int scale;
};

// The pawn-structure terms that depend only on the pawns, by pawn placement.
struct TunedPawnEntry {
  std::uint64_t key = 0;
  std::int32_t mg = 0;
  std::int32_t eg = 0;
  std::uint64_t passed[2] = {0, 0};
};
constexpr int TUNED_PAWN_CACHE_SIZE = 1 << 14;

// The evaluation's own record, one per searcher: the pawn cache.
struct TunedWork {
  TunedPawnEntry pawns[TUNED_PAWN_CACHE_SIZE];
  long pawn_hits = 0;
  long pawn_probes = 0;
};

// The score for `side` to move in hundredths of a pawn, with the compiled-in
// weights; the Board's men sets are kept beside it.
int tuned_eval(TunedWork &work, const Board &board, const Men &men, int side);
// The same counts as a trace (White's view, no cache); the return value is
// the White-positive score of the compiled-in weights.
int tuned_trace(TunedTrace &trace, const Board &board, const Men &men, int side);
// The White-positive score a trace gives with weights `w` (pairs as doubles).
double tuned_score_of_trace(const TunedTrace &trace, const double (*w)[2]);
