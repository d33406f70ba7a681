// The tournament search: iterative deepening with principal-variation
// windows over a pruning tree (late-move reductions, futility, static
// exchange in quiescence) and a transposition table of its own that
// lives for the whole run. It plays on the same Board, generator, make and
// unmake and evaluation as the full-width search, and reports in the same
// console and xboard forms.
#pragma once
#include <cstdint>

#include "board/board.h"
#include "board/moves.h"
#include "search/request.h"

struct TournamentRequest {
  std::int64_t soft_ms = 0;  // no new iteration starts after about this long; 0 = no limit
  std::int64_t hard_ms = 0;  // the search never runs longer; 0 = no limit
  int max_depth = 0;         // iterations at most; 0 = as deep as time allows
  int history_slot = -1;     // the game history slot of the move to be played (2 * move + side - 3)
  int hash_size = 14;        // the table holds 2^n kilobytes (0 counts as 10)
  int post = 0;              // xboard mode: a thinking line after every iteration
  int xboard = 0;            // xboard output forms instead of the console's
  int silent = 0;            // no output at all (a front end with forms of its own)
  // Called after every iteration that ran to its end; null: nobody listens.
  void (*on_iteration)(const IterationReport &report) = nullptr;
};

// The one stop test of the search: the outside stop (search_stop, which a
// front end reading input while the search runs polls), or the hard limit
// on the clock. Once it has said yes the search unwinds and hands back the
// best move of its last finished iteration.
bool tournament_time_up();

// Searches the root record (ply 0 of the ply table, filled by the caller as
// for think) on `board` and returns the best move of the last finished
// iteration (or of the unfinished one, when it found a better move), with
// its score relative to the root's static value unless it carries a mate
// mark; from file -1 when the position has no move or no mating material.
MoveRec tournament_think(Board &board, const TournamentRequest &request);

// The search's entry for a request that asks for tournament strength: the
// root record filled from the request, the tournament search with the
// request's limits, and its result in the search's result record.
SearchResult tournament_search(const SearchRequest &request);

// Nodes of the last search (quiescence included).
long tournament_nodes();

// Forgets what earlier searches left: the table and the move history.
void tournament_new_game();

// The static exchange value of a capture (or any move) for the side that
// makes it, in hundredths of a pawn: what it wins when both sides take back
// on its square with their cheapest men as long as that pays.
int exchange_value(const Board &board, const MoveRec &move, int side);

// Milliseconds for one move: the soft aim and the hard limit, from the
// clock left, the increment and the moves until the next time control (0
// for none).
struct MoveTime {
  std::int64_t soft_ms = 0;
  std::int64_t hard_ms = 0;
};
MoveTime tournament_move_time(std::int64_t remaining_ms, std::int64_t increment_ms, int moves_to_go);
