// The search driver: prepares the tables, deepens comp one iteration at a
// time, prints each iteration's line and decides when to stop.
#include "search/think.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/repetition.h"
#include "eval/evaluate.h"
#include "io/output_mode.h"
#include "search/ply.h"
#include "search/stop.h"
#include "search/tournament.h"

namespace {

void clear_tables(SearchState &s) {
  std::memset(s.history, 0, sizeof s.history);
  for (int p = 0; p < MAX_PLY; ++p) {
    s.killer1[p] = {};
    s.killer2[p] = {};
    s.draw_flag[p] = 0;
    s.refuter_square[p] = -1;
    s.best_move[p] = s.empty_move;
    // Whole empty moves: a leftover castling kind or table mark would still
    // match or stop the previous line of the new search.
    for (auto &m : s.pv[p]) m = s.empty_move;
  }
  for (auto &m : s.pv_saved) m = s.empty_move;
}

// The xboard thinking line's moves: a move from the table ends the line.
void print_thinking_moves(const SearchState &s) {
  for (int k = 0; k < s.pv_end[0]; ++k) {
    const MoveRec &m = s.pv[0][k];
    bool from_table = m.table_mark != 0;
    if (from_table) std::fputs("<HT>", stdout);
    else print_coord(&m);
    std::fputs(k % 2 == 1 ? "  " : " ", stdout);
    if (from_table) break;
  }
  std::fputs("\n", stdout);
}

// What the search leaves behind, as its caller reads it.
SearchResult result_of_search() {
  const SearchState &s = search_state;
  SearchResult r;
  r.move = s.best_move[0];
  r.score = r.move.score;
  r.mate = r.move.mate;
  r.root_eval = s.root_eval;
  for (int k = 0; k < PV_ROOM; ++k) r.pv[k] = s.pv[0][k];
  r.pv_length = s.pv_end[0];
  r.depth = s.search_depth_reached;
  r.nodes = s.node_count;
  r.elapsed = s.search_elapsed;
  return r;
}

}  // namespace

std::int32_t clock_ms() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

double elapsed_tenths(std::int32_t start) {
  SearchState &s = search_state;
  std::int32_t now = clock_ms();
  if (s.clock_negative == 0 && now < 0) {
    ++s.clock_wraps;
    s.clock_negative = 1;
  }
  if (now > 0) s.clock_negative = 0;
  double seconds = now * 0.001 - start * 0.001;
  if (s.clock_wraps > 0) seconds += s.clock_wraps * 4294967.296;
  return seconds * 10;
}

void show_progress(int ply, int index, int count) {
  if (ply == 0) {
    std::fputs(index % 2 == 0 ? "\b." : "\b\b:", stdout);
  } else if (ply == 1) {
    int digit = count > 0 ? index * 10 / count : 0;
    if (digit > 9) digit = 9;
    if (index > 0) std::fputs("\b", stdout);
    std::printf("%d", digit);
  }
}

void print_duration(double tenths) {
  double s = tenths * 0.1;
  if (s < 10) {
    std::printf("%.2f Second", s);
    if (s != 1.0) std::fputs("s", stdout);
  } else if (s < 60) {
    std::printf("%.1f Seconds", s);
  } else {
    int whole = static_cast<int>(s);
    int minutes = whole / 60;
    int hours = 0;
    if (minutes >= 60) {
      hours = minutes / 60;
      std::printf("%d Hour", hours);
      if (hours > 1) std::fputs("s", stdout);
      std::fputs(", ", stdout);
      minutes %= 60;
    }
    std::printf("%d Minute", minutes);
    std::fputs(minutes > 1 ? "s, " : ", ", stdout);
    double seconds = s - 3600.0 * hours - 60.0 * minutes;
    std::printf("%.0f Second", seconds);
    if (static_cast<int>(seconds) != 1) std::fputs("s", stdout);
  }
}

void print_pv(int ply) {
  const SearchState &s = search_state;
  std::fputs("\nPV : ", stdout);
  for (int k = ply; k < s.pv_end[ply]; ++k) {
    const MoveRec &m = s.pv[ply][k];
    if (m.table_mark != 0) std::fputs("<HT>", stdout);
    else print_coord(&m);
    std::fputs(k % 2 == 1 ? "  " : " ", stdout);
  }
  std::fputs("\n", stdout);
}

void open_root(const SearchRequest &request) {
  Board &board = *request.board;
  PlyState &root = ply_table.ply[0];
  count_pieces(board);
  root.side = request.side;
  root.in_check = in_check(board, request.side) != 0 ? 1 : 0;
  root.skill = request.skill;
  root.quiet_depth = request.quiet_depth;
  root.castle = request.castle;
  root.last_move = request.last_move;
  root.white_material = material(WHITE, board);
  root.black_material = material(BLACK, board);
  root.material = root.white_material + root.black_material;
  root.time_limit = request.time_limit;
  root.on_pv = 0;
  root.extension = 0;
  reset_ply(0);
  replay_history(root.lists, request.history_slot, board);
}

namespace {

// A fresh search: the counters, the table (on unless in play under a second
// without the tournament setting), the Board's pawn counts, the per-ply
// tables and the root's bookkeeping. True when the table is on.
bool prepare_search(const SearchRequest &request, Board &board) {
  SearchState &s = search_state;
  s.eval_count = 0;
  s.hash_hits = 0;
  s.node_count = 0;
  s.deepest_ply = 0;

  // Under a second in play the table costs more than it saves, unless the
  // tournament setting asks for it at every budget.
  const bool in_play = request.analysis == 0;
  if (request.hash_size != 0 && !(in_play && request.time_limit < 10 && request.table_at_any_budget == 0))
    table_create(s.table, request.hash_size);
  else
    table_destroy(s.table);

  count_pawn_files(board);
  clear_attack_counts();
  s.empty_move = MoveRec{-1, -1, -1, -1, EMPTY_MOVE_SCORE, 0, 0, 0, 0, 0, 0, 0};
  clear_tables(s);

  reset_ply(0);
  s.analysis = request.analysis;
  s.root_runner_up = EMPTY_MOVE_SCORE;
  s.no_second_root_move = 1;
  return table_exists(s.table);
}

// The root's legal moves, counted and shown. The first of them is kept, its
// captured piece filled in (the generator leaves that to make_move), to stand
// in when the clock cuts the first iteration short.
int count_root_moves(Board &board, const PlyState &root, bool console, MoveRec &first_root_move) {
  const int rights = root.side == WHITE ? 0 : 2;
  const int root_moves =
      gen_moves(board, root.side, root.castle.flag[rights], root.castle.flag[rights + 1], root.last_move, 1, 0);
  if (console) std::printf("[%d Move%s]  ", root_moves, root_moves > 1 ? "s" : "");
  first_root_move = root_moves > 0 ? ply_moves(0)[0] : search_state.empty_move;
  if (root_moves > 0) {
    MoveRec &f = first_root_move;
    f.captured = f.ep != 0 ? at(board, f.to_file, f.from_row) : at(board, f.to_file, f.to_row);
    f.table_mark = 0;
  }
  return root_moves;
}

// The search clock starts; the limits follow the root's budget.
void start_clock(int time_limit, int min_depth) {
  SearchState &s = search_state;
  s.search_start = clock_ms();
  s.clock_wraps = 0;
  s.clock_negative = s.search_start < 0 ? 1 : 0;
  s.hard_limit = time_limit;
  s.extended_limit = time_limit;
  s.min_depth = min_depth;
}

// One iteration: comp over `d` full-width plies from a fresh root window.
void run_iteration(Board &board, PlyState &root, int d, bool console) {
  SearchState &s = search_state;
  if (console) std::printf("\n{L%d}  ", d + 1);
  root.on_pv = 1;
  root.extension = 0;
  std::memset(s.ply_key1, 0, sizeof s.ply_key1);
  std::memset(s.ply_key2, 0, sizeof s.ply_key2);
  s.search_abort = 0;
  s.eval_count = 0;
  s.node_count = 0;
  comp(board, 0, d);
}

// The iteration's best move. When the clock cut the first iteration before
// any root move was settled (quiescence reads it when the clock drives the
// search), the first legal move stands in, valued as the root's static
// value. Without a move the previous best stands; a move becomes the
// previous best and its line is kept.
void settle_best(MoveRec &best, MoveRec &previous_best, const MoveRec &first_root_move) {
  SearchState &s = search_state;
  if (best.from_file < 0 && previous_best.from_file < 0 && s.search_abort != 0 && first_root_move.from_file >= 0) {
    best = first_root_move;
    best.score = s.root_eval;
    best.mate = 0;
    s.pv[0][0] = best;
    s.pv_end[0] = 1;
  }
  if (best.from_file < 0) {
    best = previous_best;
  } else {
    previous_best = best;
    s.saved_pv_len = s.pv_end[0];
    for (int k = 0; k < s.pv_end[0]; ++k) s.pv_saved[k] = s.pv[0][k];
  }
}

// The console's move and value for the iteration. Without a mate the score
// becomes relative to the root's static value (0 before that after a drawn
// line) and is stored back; it is returned.
std::int32_t report_score(MoveRec &best, bool console) {
  SearchState &s = search_state;
  if (console) {
    std::fputs("\b ", stdout);
    if (best.from_file >= 0) printmove(&best);
  }
  std::int32_t score = best.score;
  if (best.mate == 0) {
    double relative = (score - s.root_eval) * 0.01;
    if (s.draw_flag[0] != 0) {
      if (console) std::fputs(" (Draw)", stdout);
      score = 0;
    } else if (console) {
      if (score < -10000) std::fputs(" (Lost)", stdout);
      else if (score > 10000) std::fputs(" (Won) ", stdout);
      else std::printf(" (%.2f)", relative);
    }
    score -= s.root_eval;
    best.score = score;
    s.root_runner_up -= s.root_eval;
    if (console) {
      if (score >= 0) std::fputs(" ", stdout);
      if (score > -1000 && score < 1000) std::fputs(" ", stdout);
      std::printf("  Nodes=%ld  Eval=%ld", s.node_count, s.eval_count);
    }
  } else if (console) {
    if (best.mate == 1) std::printf(" (Mate %ld ply)  ", static_cast<long>(50000000 - score));
    else if (best.mate == -1) std::printf(" (Mated %ld ply) ", static_cast<long>(score + 50000000));
    std::printf("  Nodes=%ld  Eval=%ld", s.node_count, s.eval_count);
  }
  return score;
}

// The iteration's time on the console, or in xboard mode with post the
// thinking line.
void print_iteration_time(bool console, int post, int d, std::int32_t score, double elapsed, long total_nodes) {
  if (console) {
    if (elapsed < 1000) std::printf("  [%.2fs]", elapsed * 0.1);
    else if (elapsed < 10000) std::printf("  [%.1fs]", elapsed * 0.1);
    else std::printf("  [%.0fs]", elapsed * 0.1);
  } else if (post != 0) {
    std::printf("%d %ld %d %ld ", d + 1, static_cast<long>(score), static_cast<int>(elapsed * 10), total_nodes);
    print_thinking_moves(search_state);
  }
}

// Where the deepening stands after an iteration, for its stop rules.
struct Deepening {
  bool in_play;
  int root_moves;
  int min_depth;
  int d;          // the iteration just run
  int stable;     // iterations in a row with the same best move
  std::int32_t score;
  double elapsed;
  double soft;    // the soft time limit
};

// What an iteration found, for a caller that shows it in a form of its own:
// the score from the side to move's view (0 after a drawn line).
IterationReport iteration_report(const MoveRec &best, int d, std::int32_t score, long nodes, double elapsed) {
  const SearchState &s = search_state;
  const std::int32_t absolute = best.mate != 0 ? score : (s.draw_flag[0] != 0 ? 0 : score + s.root_eval);
  return {d + 1, s.deepest_ply, absolute, best.mate, nodes, elapsed * 100, s.pv[0], s.pv_end[0]};
}

// The stop rules: an outside stop, no move, a forced or mating move, no second root move
// searched, a tree that no longer grows, or in play a stable or won line
// with enough of the time used.
bool stop_deepening(const MoveRec &best, const Deepening &at) {
  const SearchState &s = search_state;
  const int d = at.d;
  const double margin = static_cast<double>(at.score) - s.root_runner_up;
  return best.from_file < 0 || search_stop.stopped != 0 || (at.in_play && at.root_moves == 1) || best.mate != 0 || s.no_second_root_move == 1 ||
         (d - 1 > 20 && s.node_count / (d - 1) < 8) ||
         (at.in_play && at.stable > 2 && margin > 80 && at.elapsed > 0.6 * at.soft) ||
         (at.in_play && at.stable > 3 && margin > 80 && at.elapsed > 0.4 * at.soft) ||
         (at.in_play && d - 1 > 4 && static_cast<double>(at.score) + s.root_eval > 10000 && d >= at.min_depth &&
          at.elapsed > 0.8 * at.soft);
}

// The console's closing lines: the time, the totals and the table's use.
void print_summary(double elapsed, int time_limit, long total_nodes, long total_evals, bool table_on) {
  const SearchState &s = search_state;
  std::fputs("\n", stdout);
  print_duration(elapsed);
  if (time_limit > 0 && elapsed > time_limit) std::fputs(" - D'oh", stdout);
  std::printf("\nNodes=%ld  Eval=%ld\n", total_nodes, total_evals);
  if (table_on) {
    std::printf("Table Hits=%ld  [%ld Entr", s.hash_hits, static_cast<long>(s.table.used));
    std::fputs(s.table.used == 1 ? "y]\n" : "ies]\n", stdout);
  }
}

}  // namespace

SearchResult think(const SearchRequest &request) {
  if (request.tournament != 0) return tournament_search(request);
  SearchState &s = search_state;
  PlyState &root = ply_table.ply[0];
  Board &board = *request.board;
  const int min_depth = request.min_depth;
  const bool console = output_mode == OutputMode::console;
  open_root(request);
  const bool table_on = prepare_search(request, board);

  MoveRec first_root_move;
  const int root_moves = count_root_moves(board, root, console, first_root_move);

  root.white_material = material(WHITE, board);
  root.black_material = material(BLACK, board);
  s.root_eval = defsc(root.side, board, eval_node(root));
  // UCI mode shows only its own lines.
  if (output_mode != OutputMode::uci)
    std::printf(console ? "\nCurrent Position=%.2f" : "Current Position=%.2f\n", s.root_eval * 0.01);

  MoveRec previous_best = s.empty_move;
  start_clock(root.time_limit, min_depth);
  Deepening at{request.analysis == 0, root_moves, min_depth, 0, 0, 0, 0.0,
               request.analysis != 0 ? s.hard_limit : s.hard_limit * 0.5};
  int last = min_depth;
  long total_nodes = 0, total_evals = 0;
  bool stopped = false;
  if (min_depth >= 1) {
    for (at.d = 1;; ++at.d) {
      run_iteration(board, root, at.d, console);
      MoveRec &best = s.best_move[0];
      if (moves_equal(&best, &previous_best) != 0) ++at.stable;
      else at.stable = 0;
      settle_best(best, previous_best, first_root_move);
      at.score = report_score(best, console);

      total_nodes += s.node_count;
      total_evals += s.eval_count;
      at.elapsed = elapsed_tenths(s.search_start);
      print_iteration_time(console, request.post, at.d, at.score, at.elapsed, total_nodes);
      if (request.on_iteration != nullptr && best.from_file >= 0 && s.search_abort == 0)
        request.on_iteration(iteration_report(best, at.d, at.score, total_nodes, at.elapsed));

      if (at.in_play) at.soft = s.extended_limit * (at.score < 0 ? 0.7 : 0.5);
      if (stop_deepening(best, at)) {
        stopped = true;
        break;
      }
      // One more iteration while time remains.
      if (at.d == last && at.elapsed < at.soft) ++last;
      if (at.d >= last) break;
    }
  }
  s.search_depth_reached = min_depth < 1 ? 0 : (stopped ? at.d - 1 : at.d);

  if (s.draw_flag[0] == 1) {
    s.root_eval = 0;
    s.best_move[0].score = 0;
  }
  if (console) {
    s.search_elapsed = at.elapsed;
    s.node_count = total_nodes;
    print_summary(at.elapsed, root.time_limit, total_nodes, total_evals, table_on);
  }

  // The line shown is that of the last iteration that produced a move.
  for (int k = 0; k <= s.saved_pv_len && k < PV_ROOM; ++k) s.pv[0][k] = s.pv_saved[k];
  s.pv_end[0] = s.saved_pv_len;

  if (console) print_pv(0);
  table_destroy(s.table);
  // The lists and the last move belong to this search's caller.
  free_list(root.lists);
  root.last_move = nullptr;
  return result_of_search();
}
