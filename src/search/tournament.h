// The tournament search: iterative deepening with principal-variation
// windows over a pruning tree (null move, ProbCut, late-move reductions by
// history and an improving flag, futility and exchange pruning, singular
// extensions, quiet checks and static exchange in quiescence) and a
// transposition table in the engine that lives for the whole run. It plays
// on the same Board, generator, make and unmake as the full-width search,
// with an evaluation of its own (eval/tuned.h), and reports to the same
// listener.
#pragma once
#include <cstdint>

#include "board/board.h"
#include "board/moves.h"
#include "search/request.h"
#include "search/searcher.h"

struct TournamentRequest {
  std::int64_t soft_ms = 0;  // no new iteration starts after about this long; 0 = no limit
  std::int64_t hard_ms = 0;  // the search never runs longer; 0 = no limit
  int max_depth = 0;         // iterations at most; 0 = as deep as time allows
  const GameHistory *game = nullptr;  // the game behind the root, or null
  int history_slot = -1;     // the game history slot of the move to be played (2 * move + side - 3)
  int hash_size = 14;        // the table holds 2^n kilobytes (0 counts as 10)
  int post = 0;              // xboard mode: a thinking line after every iteration
  int lines = 1;             // the best `lines` root moves each get a line (and a report) per iteration
};

// The search's entry for a request that asks for tournament strength: the
// root record filled from the request, the tournament search with the
// request's limits, and its result in the search's result record. The one
// stop test of the search is the outside stop (the engine's, which a front
// end reading input while the search runs polls) or the hard limit on the
// clock; once it has said yes the search unwinds and hands back the best
// move of its last finished iteration (or of the unfinished one, when it
// found a better move).
SearchResult tournament_search(Searcher &searcher, const SearchRequest &request);
