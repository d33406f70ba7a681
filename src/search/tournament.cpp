// The tournament search. What it changes lives in the searcher's record of
// fixed size, its transposition table in the engine (allocated once, when
// the first search needs it); no node allocates.
#include "search/tournament.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/captures.h"
#include "board/exchange.h"
#include "board/makemove.h"
#include "board/men.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "eval/tuned.h"
#include "search/alphabeta.h"
#include "search/engine.h"
#include "search/ply.h"
#include "search/report.h"
#include "search/stop.h"
#include "search/think.h"

namespace {

// INF lies outside every mate score, so the first real score replaces a best that starts at -INF.
// All of these values fit the table's 16-bit score field.
constexpr int INF = 32000;
constexpr int MATE = 31000;
constexpr int MATE_BOUND = MATE - 1000;  // scores beyond this are mates
// A node on ply LAST returns its static value, so no child is entered beyond it and frame[ply + 1]
// stays inside the array.
constexpr int LAST = MAX_PLY - 2;        // deepest ply a node may stand on

// How far above beta ProbCut's captures must stand.
constexpr int PROBCUT_MARGIN = 200;

// Piece codes are signed: positive for White, negative for Black, 0 for an empty square. The kind
// is the magnitude.
inline int kind_of(int code) { return code < 0 ? -code : code; }
inline int sign_of(int side) { return side == WHITE ? 1 : -1; }

// Exchange values by kind (none, pawn, rook, knight, bishop, queen, king).
constexpr const int (&VALUE)[7] = EXCHANGE_VALUE;

// --- Table ------------------------------------------------------------------

// An entry's bound; 0 marks an empty entry.
constexpr int BOUND_UPPER_T = 1, BOUND_LOWER_T = 2, BOUND_EXACT_T = 3;

using Entry = TournamentEntry;

// A score of the search in the program's own form: mates on its mate scale
// (the plies the same), other values relative to the root's static value.
inline std::int32_t program_score(int score, std::int32_t root_eval) {
  if (score > MATE_BOUND) return mate_in_plies(MATE - score);
  if (score < -MATE_BOUND) return -mate_in_plies(MATE + score);
  return score - root_eval;
}

// --- Per-ply frames -----------------------------------------------------------

using Frame = TournamentFrame;

// --- Moves -------------------------------------------------------------------

inline int from_square(const MoveRec &m) { return m.from_row * 8 + m.from_file; }
inline int to_square(const MoveRec &m) { return m.to_row * 8 + m.to_file; }
inline std::uint16_t encode(const MoveRec &m) { return move_code(m); }

// Reads the board, so it must be called before the move is made. An en-passant victim stands on
// the mover's row and the target's file, not on the target square.
inline int captured_on(const Board &b, const MoveRec &m) {
  return m.ep != 0 ? b.sq[m.from_row * 8 + m.to_file] : b.sq[to_square(m)];
}
inline bool is_quiet(const Board &b, const MoveRec &m) { return captured_on(b, m) == 0 && m.promote == 0; }

// --- One search --------------------------------------------------------------

// One search on one searcher: its functions see the searcher's tournament
// record as `t` and the engine's table as `tt`.
struct Run {
  Searcher &sr;
  TournamentWork &t;
  TournamentTable &tt;
  SearchStop &stop;
  // 0: the searcher that decides the move and the time; 1..: a helper,
  // which stops only when the engine says the search is over.
  int helper = 0;
  long helper_nodes = 0;  // the helpers' count when the decider last looked

  MoveRec *ply_moves(int ply) { return sr.moves.ply[ply]; }

  // The clock of a search that pondered starts at the hit, its limits then given.
  std::int64_t clock_from = 0;
  std::int64_t soft_ms = 0;

  void take_ponder_hit() {
    clock_from = elapsed_ms();
    soft_ms = stop.hit_soft_ms;
    t.hard_ms = stop.hit_hard_ms;
    search_ponder_clear(stop);
  }

  std::int64_t elapsed_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t.start).count();
  }

  void ensure_table(int hash_size) {
    int n = hash_size <= 0 ? 10 : std::min(hash_size, TOURNAMENT_TABLE_SIZE_MAX);
    if (tt.words && tt.size_setting == n) return;
    // A size the memory cannot hold keeps the table there is; without one, a smaller one.
    while (!tournament_table_resize(tt, n) && !tt.words && n > 0) --n;
  }

  inline std::uint64_t table_key(const Frame &f) { return f.key ^ castle_key(f.castle); }

  // Mate scores are kept as distances from the node, not from the root.
  inline int score_to_table(int s, int ply) { return s > MATE_BOUND ? s + ply : (s < -MATE_BOUND ? s - ply : s); }
  inline int score_from_table(int s, int ply) { return s > MATE_BOUND ? s - ply : (s < -MATE_BOUND ? s + ply : s); }

  bool probe(std::uint64_t key, Entry &e) { return tournament_probe(tt, key, e); }

  void store(std::uint64_t key, int depth, int score, int bound, std::uint16_t move, int ply) {
    Entry e;
    const bool same = tournament_read(tt, key, e);
    if (same && move == 0) move = e.move;
    if (!same && e.generation == tt.generation && e.depth > depth + 2 && bound != BOUND_EXACT_T) return;
    e.score = static_cast<std::int16_t>(score_to_table(score, ply));
    e.move = move;
    e.depth = static_cast<std::int8_t>(std::clamp(depth, -1, 120));
    e.bound = static_cast<std::uint8_t>(bound);
    e.generation = tt.generation;
    tournament_write(tt, key, e);
  }

  // Plays the move on the Board and the men and returns the placement key after it.
  std::uint64_t play(Board &b, MoveRec &m, int side, std::uint64_t key) {
    return make_move_keyed(b, t.men, m, side, key);
  }

  bool king_attacked(int side) {
    const std::uint64_t king = men_of(t.men, sign_of(side) * KING);
    if (king == 0) return false;
    return square_attacked(t.men, opponent(side), std::countr_zero(king), t.men.side[0] | t.men.side[1]);
  }

  // Sets up frame ply + 1 after `m` (made, captured piece known) by the side of frame ply.
  void enter(int ply, const MoveRec &m, int moving_kind, std::uint64_t key) {
    const Frame &p = t.frame[ply];
    Frame &c = t.frame[ply + 1];
    const int taken = eval_tables.piece_value[kind_of(m.captured)];
    const int gain = m.promote != 0 ? eval_tables.piece_value[kind_of(m.promote)] - 1 : 0;
    c.side = opponent(p.side);
    c.material = p.material - taken + gain;
    if (p.side == WHITE) {
      c.white_material = p.white_material + gain;
      c.black_material = p.black_material - taken;
    } else {
      c.black_material = p.black_material + gain;
      c.white_material = p.white_material - taken;
    }
    c.castle = rights_after(p.castle, m);
    c.last = m;
    c.has_last = true;
    c.halfmove = (moving_kind == PAWN || m.captured != 0) ? 0 : p.halfmove + 1;
    c.key = key;
    c.in_check = king_attacked(c.side) ? 1 : 0;
    t.seen[t.history_count + ply + 1] = key;
  }

  int evaluate(const Board &b, const Frame &f) {
    const std::uint64_t key = table_key(f);
    CachedEval &cached = t.eval_cache[key & (EVAL_CACHE_SIZE - 1)];
    const auto lock = static_cast<std::uint32_t>(key >> 32) | 1u;
    if (cached.lock == lock) return cached.value;
    EvalNode node;
    node.castle = f.castle;
    node.material = f.material;
    node.white_material = f.white_material;
    node.black_material = f.black_material;
    cached.value = static_value(b, f.side, node);
    cached.lock = lock;
    return cached.value;
  }

  // The tuned evaluation; the general one where a side can mate a bare
  // king, for its mating knowledge.
  int static_value(const Board &b, int side, const EvalNode &node) {
    if (mating_force(b, node.white_material, node.black_material) != 0) return defsc(sr.eval, side, b, t.men, node);
    return tuned_eval(t.tuned, b, t.men, side);
  }

  bool has_pieces(const Board &b, int side) {
    return piece_count(b, side, ROOK) + piece_count(b, side, KNIGHT) + piece_count(b, side, BISHOP) +
               piece_count(b, side, QUEEN) >
           0;
  }

  bool repeated(int ply) {
    const Frame &f = t.frame[ply];
    const int index = t.history_count + ply;
    const int back = std::min(f.halfmove, index);
    for (int k = 4; k <= back; k += 2)
      if (t.seen[index - k] == f.key) return true;
    return false;
  }

  int generate(Board &b, int ply) {
    const Frame &f = t.frame[ply];
    const int rights = f.side == WHITE ? 0 : 2;
    return gen_moves(b, t.men, f.side, f.castle.flag[rights], f.castle.flag[rights + 1], f.has_last ? &f.last : nullptr,
                     f.in_check, ply_moves(ply));
  }

  // Ordering scores: the table's move, winning and even captures by victim and
  // attacker, killers, quiet moves by history, losing captures last.
  void score_moves(const Board &b, int ply, int count, std::uint16_t table_move) {
    Frame &f = t.frame[ply];
    MoveRec *list = ply_moves(ply);
    const int side_index = f.side - 1;
    for (int i = 0; i < count; ++i) {
      const MoveRec &m = list[i];
      const std::uint16_t code = encode(m);
      int s;
      if (code == table_move) {
        s = 1 << 30;
      } else if (!is_quiet(b, m)) {
        const int victim = VALUE[kind_of(captured_on(b, m))] + (m.promote != 0 ? VALUE[kind_of(m.promote)] : 0);
        const int attacker = kind_of(b.sq[from_square(m)]);
        const int x = exchange_value(b, t.men, m, f.side);
        s = (x >= 0 ? (1 << 28) : -(1 << 20)) + victim * 8 - VALUE[attacker] / 100;
        if (m.promote != 0 && kind_of(m.promote) != QUEEN) s = -(1 << 21);
      } else if (code == f.killer[0]) {
        s = (1 << 27);
      } else if (code == f.killer[1]) {
        s = (1 << 27) - 1;
      } else {
        s = t.history[side_index][from_square(m)][to_square(m)];
      }
      f.scores[i] = s;
    }
  }

  // Brings the best-scored move of entries i.. to entry i.
  void pick(int ply, int count, int i) {
    Frame &f = t.frame[ply];
    MoveRec *list = ply_moves(ply);
    int best = i;
    for (int k = i + 1; k < count; ++k)
      if (f.scores[k] > f.scores[best]) best = k;
    if (best != i) {
      std::swap(list[i], list[best]);
      std::swap(f.scores[i], f.scores[best]);
    }
  }

  void take_line(int ply, const MoveRec &m) {
    t.pv[ply][0] = m;
    const int n = ply + 1 < MAX_PLY ? t.pv_length[ply + 1] : 0;
    for (int k = 0; k < n && k + 1 < MAX_PLY; ++k) t.pv[ply][k + 1] = t.pv[ply + 1][k];
    t.pv_length[ply] = std::min(n + 1, MAX_PLY - 1);
  }

  // Moves a history value toward +-HISTORY_MAX by `bonus`, the less the nearer it is.
  static void nudge(int &h, int bonus) { h += bonus - h * std::abs(bonus) / HISTORY_MAX; }

  static int history_bonus(int depth) { return std::min(32 * depth * depth + 64 * depth, 2400); }

  // A quiet move that cut off: a killer, and history for it; the quiet moves
  // tried before it (`tried` of them, from-to as 64 * from + to) lose as much.
  void reward(int ply, const MoveRec &m, int depth, const std::uint16_t *tried, int tried_count) {
    Frame &f = t.frame[ply];
    const std::uint16_t code = encode(m);
    if (f.killer[0] != code) {
      f.killer[1] = f.killer[0];
      f.killer[0] = code;
    }
    auto &own = t.history[f.side - 1];
    const int bonus = history_bonus(depth);
    nudge(own[from_square(m)][to_square(m)], bonus);
    for (int k = 0; k < tried_count; ++k) nudge(own[tried[k] >> 6][tried[k] & 63], -bonus);
  }

  // --- Quiescence ------------------------------------------------------------------

  // `qply`: the plies quiescence stands below the tree; its first one also
  // tries quiet checks.
  int quiesce(Board &b, int alpha, int beta, int ply, int qply = 0) {
    t.pv_length[ply] = 0;
    if (ply > t.seldepth) t.seldepth = ply;
    if (time_up()) return 0;
    ++t.nodes;
    Frame &f = t.frame[ply];
    if (insufficient_material(b, f.material) != 0) return 0;
    if (ply >= LAST) return evaluate(b, f);

    int best = -INF;
    int count;
    if (f.in_check != 0) {
      count = generate(b, ply);
      if (count == 0) return -MATE + ply;
    } else {
      best = evaluate(b, f);
      if (best >= beta) return best;
      if (best > alpha) alpha = best;
      const MoveRec *last = f.has_last ? &f.last : nullptr;
      count = qply == 0 ? gen_check_captures(b, t.men, f.side, last, ply_moves(ply))
                        : gen_captures(b, t.men, f.side, last, ply_moves(ply));
      if (count == 0) return best;
    }
    score_moves(b, ply, count, 0);
    MoveRec *list = ply_moves(ply);
    for (int i = 0; i < count; ++i) {
      pick(ply, count, i);
      MoveRec &m = list[i];
      if (f.in_check == 0) {
        // Captures that lose material are not tried, nor quiet moves that
        // leave a man to be taken; nor those that cannot bring the score
        // near alpha even when they win their victim.
        if (is_quiet(b, m) ? exchange_value(b, t.men, m, f.side) < 0 : f.scores[i] < 0) continue;
        const int victim = VALUE[kind_of(captured_on(b, m))];
        if (m.promote == 0 && best + victim + 200 <= alpha) continue;
      }
      const int moving_kind = m.castle != 0 ? KING : kind_of(b.sq[from_square(m)]);
      const std::uint64_t key = play(b, m, f.side, f.key);
      enter(ply, m, moving_kind, key);
      const int score = -quiesce(b, -beta, -alpha, ply + 1, qply + 1);
      unmake_move(b, t.men, &m, f.side);
      if (t.aborted) return 0;
      if (score > best) {
        best = score;
        if (score > alpha) {
          alpha = score;
          take_line(ply, m);
          if (score >= beta) break;
        }
      }
    }
    return best;
  }

  // --- The tree ----------------------------------------------------------------------

  int search(Board &b, int alpha, int beta, int depth, int ply, bool null_allowed) {
    const bool pv_node = beta - alpha > 1;
    Frame &f = t.frame[ply];
    t.pv_length[ply] = 0;
    if (depth <= 0) return quiesce(b, alpha, beta, ply);
    if (time_up()) return 0;
    ++t.nodes;

    if (ply > 0) {
      if (insufficient_material(b, f.material) != 0 || f.halfmove >= 100 || repeated(ply)) return 0;
      // No line from here can beat a mate already found nearer the root.
      alpha = std::max(alpha, -MATE + ply);
      beta = std::min(beta, MATE - ply - 1);
      if (alpha >= beta) return alpha;
    }
    if (ply >= LAST) return evaluate(b, f);

    const std::uint64_t key = table_key(f);
    std::uint16_t table_move = 0;
    // The entry's score, depth and bound, for the singular test.
    int table_score = 0, table_depth = -1, table_bound = 0;
    const bool excluding = f.excluded != 0;
    if (Entry e; probe(key, e)) {
      table_move = e.move;
      const int s = score_from_table(e.score, ply);
      table_score = s;
      table_depth = e.depth;
      table_bound = e.bound;
      // A search that leaves a move out takes no score from the table.
      if (!pv_node && !excluding && e.depth >= depth &&
          (e.bound == BOUND_EXACT_T || (e.bound == BOUND_LOWER_T && s >= beta) ||
           (e.bound == BOUND_UPPER_T && s <= alpha)))
        return s;
    }

    const bool in_check = f.in_check != 0;
    int eval = in_check ? -INF : evaluate(b, f);
    f.static_eval = eval;
    // Improving: the static value is better than at the side's node before
    // (two plies back; four when that one was in check; so when neither has one).
    bool improving = false;
    if (!in_check) {
      if (ply >= 2 && t.frame[ply - 2].static_eval != -INF) improving = eval > t.frame[ply - 2].static_eval;
      else if (ply >= 4 && t.frame[ply - 4].static_eval != -INF) improving = eval > t.frame[ply - 4].static_eval;
      else improving = true;
    }

    if (!pv_node && !in_check && !excluding) {
      // Reverse futility: far above beta near the leaves, the move to come
      // will hardly lose it all; a smaller margin while the value improves.
      if (depth <= 6 && eval - 85 * (depth - (improving ? 1 : 0)) >= beta && std::abs(beta) < MATE_BOUND) return eval;
      // Null move: passing and still failing high. Not twice in a row, not
      // near a mate, and not where zugzwang rules (only king and pawns for
      // the side to move).
      if (null_allowed && depth >= 3 && eval >= beta && std::abs(beta) < MATE_BOUND && has_pieces(b, f.side) &&
          ply + 1 < LAST) {
        const int r = 3 + depth / 6;
        Frame &c = t.frame[ply + 1];
        c.castle = f.castle;
        c.material = f.material;
        c.white_material = f.white_material;
        c.black_material = f.black_material;
        c.side = opponent(f.side);
        c.has_last = false;  // no en-passant capture after a pass
        c.in_check = 0;
        c.halfmove = 0;  // no repetition reaches back across the pass
        c.key = f.key ^ side_key();
        t.seen[t.history_count + ply + 1] = c.key;
        const int s = -search(b, -beta, -beta + 1, depth - 1 - r, ply + 1, false);
        if (t.aborted) return 0;
        if (s >= beta) return s >= MATE_BOUND ? beta : s;
      }
    }

    // ProbCut: a capture whose quiescence and shallower search both stand a
    // margin above beta makes the node fail high.
    if (!pv_node && !in_check && !excluding && depth >= 5 && std::abs(beta) < MATE_BOUND && ply + 1 < LAST &&
        !(table_depth >= depth - 3 && table_score < beta + PROBCUT_MARGIN && table_bound != 0)) {
      const int raised = beta + PROBCUT_MARGIN;
      const int captures = gen_captures(b, t.men, f.side, f.has_last ? &f.last : nullptr, ply_moves(ply));
      score_moves(b, ply, captures, table_move);
      MoveRec *list = ply_moves(ply);
      for (int i = 0; i < captures; ++i) {
        pick(ply, captures, i);
        MoveRec &m = list[i];
        if (f.scores[i] < 0 || exchange_value(b, t.men, m, f.side) < raised - eval) continue;
        const int moving_kind = m.castle != 0 ? KING : kind_of(b.sq[from_square(m)]);
        const std::uint64_t key_after = play(b, m, f.side, f.key);
        enter(ply, m, moving_kind, key_after);
        int s = -quiesce(b, -raised, -raised + 1, ply + 1);
        if (!t.aborted && s >= raised) s = -search(b, -raised, -raised + 1, depth - 4, ply + 1, true);
        unmake_move(b, t.men, &m, f.side);
        if (t.aborted) return 0;
        if (s >= raised) {
          store(key, depth - 3, s, BOUND_LOWER_T, encode(m), ply);
          return s;
        }
      }
    }

    // Internal deepening: a line of the node's own when the table has no move.
    if (table_move == 0 && pv_node && depth >= 4) {
      search(b, alpha, beta, depth - 2, ply, false);
      if (t.aborted) return 0;
      if (Entry e; probe(key, e)) table_move = e.move;
    }
    // Elsewhere a node the table knows nothing of is searched a ply shallower:
    // its move order is a guess, and a later visit finds the table filled.
    if (table_move == 0 && !pv_node && depth >= 5) --depth;

    // Singular: when the table move's lower bound stands well above what
    // every other move reaches at half the depth, the table move gets a ply more.
    bool singular = false;
    if (ply > 0 && !excluding && depth >= 8 && table_move != 0 && table_depth >= depth - 3 &&
        (table_bound == BOUND_LOWER_T || table_bound == BOUND_EXACT_T) && std::abs(table_score) < MATE_BOUND &&
        ply < 2 * t.root_depth) {
      const int singular_beta = table_score - 2 * depth;
      f.excluded = table_move;
      const int s = search(b, singular_beta - 1, singular_beta, (depth - 1) / 2, ply, false);
      f.excluded = 0;
      if (t.aborted) return 0;
      singular = s < singular_beta;
    }

    const int count = generate(b, ply);
    if (count == 0) return in_check ? -MATE + ply : 0;
    score_moves(b, ply, count, table_move);
    MoveRec *list = ply_moves(ply);

    const int original_alpha = alpha;
    int best = -INF;
    MoveRec best_move = list[0];
    int searched = 0;
    int tried_count = 0;  // quiet moves searched, kept in f.tried
    for (int i = 0; i < count; ++i) {
      pick(ply, count, i);
      MoveRec &m = list[i];
      if (excluding && encode(m) == f.excluded) continue;
      const bool quiet = is_quiet(b, m);
      // Near the leaves, a move that loses material on its square is not tried:
      // a quiet one that loses more than a margin growing with the depth, a
      // capture (ordered among the losing ones) that loses more than a pawn a ply.
      if (!pv_node && !in_check && searched > 0 && best > -MATE_BOUND && m.promote == 0 &&
          (quiet ? depth <= 5 : depth <= 6 && f.scores[i] < 0) &&
          exchange_value(b, t.men, m, f.side) < (quiet ? -50 * depth * depth : -100 * depth))
        continue;
      const int moving_kind = m.castle != 0 ? KING : kind_of(b.sq[from_square(m)]);
      const std::uint64_t key_after = play(b, m, f.side, f.key);
      enter(ply, m, moving_kind, key_after);
      const bool gives_check = t.frame[ply + 1].in_check != 0;

      // Futility near the leaves: a quiet move that cannot lift the score to alpha.
      if (!pv_node && !in_check && !gives_check && quiet && searched > 0 && depth <= 3 && best > -MATE_BOUND &&
          eval + 90 + 110 * depth <= alpha) {
        unmake_move(b, t.men, &m, f.side);
        continue;
      }
      // Late quiet moves of a non-principal node near the leaves are not tried
      // (fewer of them while the value does not improve).
      if (!pv_node && !in_check && !gives_check && quiet && depth <= 3 &&
          searched >= (improving ? 4 + depth * depth * 2 : 3 + depth * depth) && best > -MATE_BOUND) {
        unmake_move(b, t.men, &m, f.side);
        continue;
      }

      const int extension = (gives_check && ply < 2 * t.root_depth) || (singular && encode(m) == table_move) ? 1 : 0;
      const int new_depth = depth - 1 + extension;
      int score;
      if (searched == 0) {
        score = -search(b, -beta, -alpha, new_depth, ply + 1, true);
      } else {
        int r = 0;
        if (depth >= 3 && quiet && !in_check && !gives_check && f.scores[i] < (1 << 27) - 1) {
          r = sr.reduction[std::min(depth, 63)][std::min(searched, 63)];
          if (pv_node) r -= 1;
          if (!improving) r += 1;
          // Less for a move whose history is good, more for a bad one.
          r -= t.history[f.side - 1][from_square(m)][to_square(m)] / (HISTORY_MAX / 2);
          r = std::clamp(r, 0, new_depth - 1);
        }
        score = -search(b, -alpha - 1, -alpha, new_depth - r, ply + 1, true);
        if (!t.aborted && score > alpha && r > 0) score = -search(b, -alpha - 1, -alpha, new_depth, ply + 1, true);
        if (!t.aborted && score > alpha && score < beta) score = -search(b, -beta, -alpha, new_depth, ply + 1, true);
      }
      unmake_move(b, t.men, &m, f.side);
      if (t.aborted) return 0;
      ++searched;

      if (score > best) {
        best = score;
        best_move = m;
        if (score > alpha) {
          alpha = score;
          take_line(ply, m);
          if (score >= beta) {
            if (quiet) reward(ply, m, depth, f.tried, tried_count);
            break;
          }
        }
      }
      if (quiet && tried_count < TRIED_MAX)
        f.tried[tried_count++] = static_cast<std::uint16_t>(64 * from_square(m) + to_square(m));
    }
    if (searched == 0) return alpha;  // every move pruned (never at a node in check)
    const int bound = best >= beta ? BOUND_LOWER_T : (best > original_alpha ? BOUND_EXACT_T : BOUND_UPPER_T);
    if (!excluding) store(key, depth, best, bound, encode(best_move), ply);
    return best;
  }

  // --- The root ------------------------------------------------------------------------

  struct RootResult {
    int score = -INF;
    MoveRec move{};
    bool has_move = false;
  };

  // Searches the root moves from place `first` of the list on (those before
  // it already have their lines); the new best moves to place `first`.
  RootResult search_root(Board &b, int depth, int alpha, int beta, int count, int first = 0) {
    Frame &f = t.frame[0];
    MoveRec *list = ply_moves(0);
    RootResult result;
    int searched = 0;
    const int original_alpha = alpha;
    t.pv_length[0] = 0;
    for (int i = first; i < count; ++i) {
      MoveRec &m = list[i];
      const bool quiet = is_quiet(b, m);
      const int moving_kind = m.castle != 0 ? KING : kind_of(b.sq[from_square(m)]);
      const std::uint64_t key_after = play(b, m, f.side, f.key);
      enter(0, m, moving_kind, key_after);
      const bool gives_check = t.frame[1].in_check != 0;
      const int new_depth = depth - 1 + (gives_check ? 1 : 0);
      int score;
      if (searched == 0) {
        score = -search(b, -beta, -alpha, new_depth, 1, true);
      } else {
        int r = 0;
        if (depth >= 3 && quiet && !gives_check && f.in_check == 0 && searched >= 3)
          r = std::clamp(sr.reduction[std::min(depth, 63)][std::min(searched, 63)] - 1, 0, new_depth - 1);
        score = -search(b, -alpha - 1, -alpha, new_depth - r, 1, true);
        if (!t.aborted && score > alpha && r > 0) score = -search(b, -alpha - 1, -alpha, new_depth, 1, true);
        if (!t.aborted && score > alpha && score < beta) score = -search(b, -beta, -alpha, new_depth, 1, true);
      }
      unmake_move(b, t.men, &m, f.side);
      if (t.aborted) break;
      ++searched;
      if (score > result.score) {
        result.score = score;
        if (score > alpha || searched == 1) {
          result.move = m;
          result.has_move = true;
          take_line(0, m);
        }
        if (score > alpha) {
          alpha = score;
          if (quiet) reward(0, m, depth, nullptr, 0);
          // The new best goes first for the next iteration.
          MoveRec held = m;
          for (int k = i; k > first; --k) list[k] = list[k - 1];
          list[first] = held;
          if (score >= beta) break;
        }
      }
    }
    // The root's entry holds the best move only, not a later line's.
    if (!t.aborted && result.has_move && first == 0) {
      const int bound =
          result.score >= beta ? BOUND_LOWER_T : (result.score > original_alpha ? BOUND_EXACT_T : BOUND_UPPER_T);
      store(table_key(f), depth, result.score, bound, encode(result.move), 0);
    }
    return result;
  }

  // Keeps the line search_root just found as line k of the iteration.
  void keep_line(int k, int score) {
    TournamentLine &l = t.lines[k];
    l.score = score;
    l.length = std::min(t.pv_length[0], MAX_PLY - 1);
    for (int j = 0; j < l.length; ++j) l.moves[j] = t.pv[0][j];
    if (l.length == 0) {
      l.moves[0] = ply_moves(0)[k];
      l.length = 1;
    }
  }

  // The root's game history: the positions since the last irreversible move,
  // replayed backwards from the history slot of the move to be played.
  void load_history(const Board &board, const GameHistory *game, int slot, int root_side) {
    t.history_count = 0;
    std::uint64_t keys[HISTORY_SIZE + 1];
    int n = 0;
    if (slot > 0 && game != nullptr) {
      Board scratch = board;
      if (slot > HISTORY_SIZE) slot = HISTORY_SIZE;
      int side = root_side;
      for (int k = slot - 1; k >= 0; --k) {
        const MoveRec &m = (*game)[static_cast<std::size_t>(k)];
        if (m.from_file < 0 || m.from_file > 7 || m.to_file < 0 || m.to_file > 7 || m.from_row < 0 || m.from_row > 7 ||
            m.to_row < 0 || m.to_row > 7)
          break;
        if (m.castle != 0 || m.ep != 0 || m.captured != 0 || m.promote != 0) break;
        const int piece = at(scratch, m.to_file, m.to_row);
        if (piece == PAWN || piece == -PAWN || piece == 0) break;
        const int mover = k % 2 == 0 ? WHITE : BLACK;
        unmake_move(scratch, &m, mover);
        side = mover;
        keys[n++] = placement_key(scratch, side);
        if (n >= HISTORY_SIZE) break;
      }
    }
    for (int i = n - 1; i >= 0; --i) t.seen[t.history_count++] = keys[i];
  }

  long helpers_counted() {
    long n = 0;
    for (const auto &h : sr.engine->helpers) n += h->nodes_seen.load(std::memory_order_relaxed);
    return n;
  }

  // Nodes of all threads: the decider's own and its helpers'. A helper
  // knows its own only (the engine's lists of helpers are the decider's).
  long all_nodes() { return t.nodes + (helper != 0 || sr.engine->workers.empty() ? 0 : helpers_counted()); }

  bool time_up() {
    if (t.aborted) return true;
    if (helper != 0) {
      if ((t.nodes & 1023) == 0) sr.nodes_seen.store(t.nodes, std::memory_order_relaxed);
      if (sr.engine->helpers_stop.load(std::memory_order_relaxed) != 0) t.aborted = true;
      return t.aborted;
    }
    if ((t.nodes & 1023) == 0 && !sr.engine->workers.empty()) helper_nodes = helpers_counted();
    // The first iteration always ends (a few milliseconds), so that even a
    // stop at once answers with a searched move.
    if (t.root_depth > 1 && search_stop_requested(stop, t.nodes + helper_nodes)) {
      t.aborted = true;
      return true;
    }
    if (stop.hit_soft_ms >= 0) take_ponder_hit();
    if ((t.nodes & 1023) == 0 && t.hard_ms > 0 && elapsed_ms() >= clock_from + t.hard_ms) t.aborted = true;
    return t.aborted;
  }

  MoveRec think(Board &board, const TournamentRequest &request) {
    SearchState &s = sr.state;
    PlyState &root = sr.plies.ply[0];
    SearchListener *listener = helper == 0 ? sr.engine->listener : nullptr;
    t.line_length = 0;
    t.elapsed = 0;
    t.seldepth = 0;
    t.root_depth = 1;
    t.aborted = false;
    t.nodes = 0;
    t.start = std::chrono::steady_clock::now();
    t.hard_ms = request.hard_ms;
    soft_ms = request.soft_ms;
    clock_from = 0;
    for (auto &side : t.history)
      for (auto &from : side)
        for (int &v : from) v /= 2;

    count_pieces(board);
    count_pawn_files(board);
    clear_attack_counts(sr.eval);
    men_from_board(t.men, board);

    Frame &f = t.frame[0];
    f.side = root.side;
    f.castle = root.castle;
    f.white_material = material(WHITE, board);
    f.black_material = material(BLACK, board);
    f.material = f.white_material + f.black_material;
    root.white_material = f.white_material;
    root.black_material = f.black_material;
    root.material = f.material;
    f.in_check = in_check(board, root.side) != 0 ? 1 : 0;
    f.has_last = root.last_move != nullptr;
    if (f.has_last) f.last = *root.last_move;
    f.key = placement_key(board, root.side);
    f.static_eval = f.in_check != 0 ? -INF : evaluate(board, f);
    // Killers are shared by the nodes of a ply, from one search to the next
    // only two plies on (the same side to move).
    for (int p = 0; p + 2 < MAX_PLY; ++p) {
      t.frame[p].killer[0] = t.frame[p + 2].killer[0];
      t.frame[p].killer[1] = t.frame[p + 2].killer[1];
    }
    t.frame[MAX_PLY - 2].killer[0] = t.frame[MAX_PLY - 2].killer[1] = 0;
    t.frame[MAX_PLY - 1].killer[0] = t.frame[MAX_PLY - 1].killer[1] = 0;
    load_history(board, request.game, request.history_slot, root.side);
    f.halfmove = t.history_count;
    t.seen[t.history_count] = f.key;

    MoveRec none{-1, -1, -1, -1, EMPTY_MOVE_SCORE, 0, 0, 0, 0, 0, 0, 0};
    int count = 0;
    if (insufficient_material(board, f.material) == 0) count = generate(board, 0);
    if (listener != nullptr) listener->root_moves(count);

    s.root_eval = static_value(board, root.side, eval_node(root));
    if (listener != nullptr) listener->position_value(s.root_eval);
    s.search_depth_reached = 0;
    if (count == 0) {
      if (listener != nullptr) listener->no_root_move();
      return none;
    }

    MoveRec *list = ply_moves(0);
    for (int i = 0; i < count; ++i) list[i].captured = captured_on(board, list[i]);
    {
      std::uint16_t table_move = 0;
      if (Entry e; probe(table_key(f), e)) table_move = e.move;
      score_moves(board, 0, count, table_move);
      for (int i = 0; i < count; ++i) pick(0, count, i);
    }

    MoveRec best = list[0];
    int best_score = 0;
    MoveRec line[MAX_PLY];
    int line_length = 0;
    int previous_score = 0;
    int changes = 0;
    int depth = 0;
    const int max_depth = request.max_depth > 0 ? std::min(request.max_depth, LAST - 1) : LAST - 1;
    // Helpers search for the best move alone.
    const int lines = helper == 0 ? std::clamp(request.lines, 1, std::min(count, TOURNAMENT_LINES_MAX)) : 1;
    long total_nodes = 0;
    std::int64_t elapsed = 0;

    for (int d = 1; d <= max_depth; ++d) {
      if (listener != nullptr) listener->iteration_start(d);
      int alpha = -INF, beta = INF, window = 30;
      if (d >= 5 && std::abs(previous_score) < MATE_BOUND) {
        alpha = previous_score - window;
        beta = previous_score + window;
      }
      // Every other helper runs one iteration ahead of the decider.
      const int depth_now = helper % 2 == 1 && d > 1 ? std::min(d + 1, max_depth) : d;
      t.root_depth = depth_now;
      // The last best move goes first.
      for (int i = 0; i < count; ++i) {
        if (moves_equal(&list[i], &best) != 0) {
          for (int k = i; k > 0; --k) list[k] = list[k - 1];
          list[0] = best;
          break;
        }
      }
      RootResult r;
      for (;;) {
        r = search_root(board, depth_now, alpha, beta, count);
        if (t.aborted) break;
        if (r.score <= alpha) {
          alpha = std::max(-INF, r.score - window);
          window *= 2;
        } else if (r.score >= beta) {
          beta = std::min(INF, r.score + window);
          window *= 2;
        } else {
          break;
        }
        if (window > 500) {
          alpha = -INF;
          beta = INF;
        }
      }
      elapsed = elapsed_ms();
      // An unfinished iteration counts only when it found a move better than
      // the last finished one's, which it searched first.
      // The next best lines, each from the moves the lines before it left,
      // with the whole window; then all of them in the order of their scores.
      int lines_done = 1;
      const bool first_kept = lines > 1 && !t.aborted;
      if (first_kept) {
        keep_line(0, r.score);
        for (; lines_done < lines; ++lines_done) {
          const RootResult next = search_root(board, depth_now, -INF, INF, count, lines_done);
          if (t.aborted) break;
          keep_line(lines_done, next.score);
        }
        if (!t.aborted) {
          // Insertion sort, the earlier line first among equal scores.
          for (int k = 1; k < lines; ++k) {
            for (int j = k; j > 0 && t.lines[j].score > t.lines[j - 1].score; --j) {
              std::swap(t.lines[j], t.lines[j - 1]);
              std::swap(list[j], list[j - 1]);
            }
          }
          r.score = t.lines[0].score;
          r.move = list[0];
        }
      }
      if (t.aborted && !(r.has_move && (depth == 0 || moves_equal(&r.move, &best) == 0))) break;
      if (moves_equal(&r.move, &best) == 0 && d > 1) ++changes;
      best = r.move;
      best_score = r.score;
      // The best line: kept aside when later lines came after it.
      line_length = first_kept ? t.lines[0].length : std::min(t.pv_length[0], MAX_PLY - 1);
      for (int k = 0; k < line_length; ++k) line[k] = first_kept ? t.lines[0].moves[k] : t.pv[0][k];
      const bool several = first_kept && lines_done == lines && !t.aborted;
      if (line_length == 0) {
        line[0] = best;
        line_length = 1;
      }
      depth = t.aborted ? std::max(depth, d - 1) : d;
      total_nodes = all_nodes();

      // Mate scores in the program's own form, the others relative to the root's static value.
      const int relative = program_score(best_score, s.root_eval);
      const int mate = best_score > MATE_BOUND ? 1 : (best_score < -MATE_BOUND ? -1 : 0);
      if (listener != nullptr) {
        const int mate_plies = mate > 0 ? MATE - best_score : (mate < 0 ? MATE + best_score : 0);
        listener->tournament_iteration(
            {d, &best, mate, mate_plies, relative, total_nodes, elapsed, request.post, line, line_length});
        if (!t.aborted) {
          // The score from the side to move's view, mates in the program's own form.
          const int absolute = mate != 0 ? relative : best_score;
          listener->iteration(
              {d, std::max(t.seldepth, d), absolute, mate, total_nodes, static_cast<double>(elapsed), line, line_length});
          for (int k = 1; several && k < lines; ++k) {
            const TournamentLine &other = t.lines[k];
            const int other_mate = other.score > MATE_BOUND ? 1 : (other.score < -MATE_BOUND ? -1 : 0);
            const int other_score = other_mate != 0 ? program_score(other.score, s.root_eval) : other.score;
            listener->iteration({d, std::max(t.seldepth, d), other_score, other_mate, total_nodes,
                                 static_cast<double>(elapsed), other.moves, other.length, k + 1});
          }
        }
      }
      if (t.aborted) break;
      // In play on the clock one legal move is answered at once.
      if (count == 1 && soft_ms > 0) break;
      // A mate found either way: deeper iterations would only find it again.
      if (best_score > MATE_BOUND && MATE - best_score <= d) break;
      if (best_score < -MATE_BOUND && MATE + best_score + 2 <= d) break;
      if (helper == 0 && stop.hit_soft_ms >= 0) take_ponder_hit();
      if (soft_ms > 0) {
        // More time while the best move keeps changing or the score falls.
        double factor = 1.0;
        if (changes > 0 && d > 4) factor += 0.3 * std::min(changes, 3);
        if (d > 4 && best_score < previous_score - 25) factor += best_score < previous_score - 60 ? 0.8 : 0.4;
        if (elapsed - clock_from > soft_ms * factor * 0.6) break;
      }
      changes = changes > 0 ? changes - 1 : 0;
      previous_score = best_score;
    }
    if (depth == 0) depth = 1;
    s.search_depth_reached = depth;

    MoveRec result = best;
    result.captured = captured_on(board, best);
    result.table_mark = 0;
    result.mate = best_score > MATE_BOUND ? 1 : (best_score < -MATE_BOUND ? -1 : 0);
    result.score = program_score(best_score, s.root_eval);
    for (int k = 0; k < line_length; ++k) t.line[k] = line[k];
    t.line_length = line_length;
    t.elapsed = elapsed;
    if (listener != nullptr) listener->tournament_summary({elapsed, total_nodes, line, line_length});
    return result;
  }
};

}  // namespace

namespace {

// A helper's whole search, on its own thread: its own copy of the root, the
// decider's limits without the clock (it ends when the engine says so).
void run_helper(Searcher &helper, SearchRequest request, TournamentRequest limits, int index) {
  request.board = &helper.root_board;
  if (request.game != nullptr) request.game = limits.game = &helper.root_game;
  if (request.last_move != nullptr) request.last_move = &helper.root_last;
  open_root(helper, request);
  limits.soft_ms = limits.hard_ms = 0;
  limits.post = 0;
  Engine &engine = *helper.engine;
  Run run{helper, helper.tournament, engine.tournament_table, engine.stop, index};
  run.think(helper.root_board, limits);
  helper.nodes_seen.store(helper.tournament.nodes, std::memory_order_relaxed);
  PlyState &root = helper.plies.ply[0];
  free_list(root.lists);
  root.last_move = nullptr;
}

void start_helpers(Engine &engine, const SearchRequest &request, const TournamentRequest &limits) {
  const auto wanted = static_cast<std::size_t>(std::max(engine.threads, 1) - 1);
  while (engine.helpers.size() < wanted) {
    engine.helpers.push_back(std::make_unique<Searcher>());
    searcher_init(*engine.helpers.back(), &engine);
  }
  engine.helpers.resize(wanted);
  engine.helpers_stop.store(0, std::memory_order_relaxed);
  for (std::size_t i = 0; i < wanted; ++i) {
    Searcher &helper = *engine.helpers[i];
    helper.root_board = *request.board;
    if (request.game != nullptr) helper.root_game = *request.game;
    if (request.last_move != nullptr) helper.root_last = *request.last_move;
    helper.nodes_seen.store(0, std::memory_order_relaxed);
    engine.workers.emplace_back(run_helper, std::ref(helper), request, limits, static_cast<int>(i) + 1);
  }
}

}  // namespace

SearchResult tournament_search(Searcher &searcher, const SearchRequest &request) {
  open_root(searcher, request);
  TournamentRequest limits;
  limits.soft_ms = request.soft_ms;
  limits.hard_ms = request.hard_ms;
  limits.max_depth = request.max_depth;
  limits.game = request.game;
  limits.history_slot = request.history_slot;
  limits.hash_size = request.hash_size;
  limits.post = request.post;
  limits.lines = request.lines;
  if (limits.soft_ms == 0 && limits.hard_ms == 0 && limits.max_depth == 0) {
    // No limits of its own: the budget and the depth of the request. In
    // play the budget is an aim; in analysis a limit. Without a budget the
    // iterations go one beyond the minimum (the full-width search's
    // iteration d searches d + 1 plies), unless an outside stop comes first.
    const std::int64_t budget_ms = static_cast<std::int64_t>(request.time_limit) * 100;
    if (budget_ms > 0 && request.analysis == 0) {
      limits.soft_ms = budget_ms;
      limits.hard_ms = 4 * budget_ms;
    } else if (budget_ms > 0) {
      limits.hard_ms = budget_ms;
    } else {
      limits.max_depth = std::max(request.min_depth, 0) + 1;
    }
  }
  Engine &engine = *searcher.engine;
  TournamentWork &t = searcher.tournament;
  // The helpers of the search before, if any still run down, are done first.
  if (&searcher == engine.searcher.get()) engine_halt_helpers(engine);
  Run run{searcher, t, engine.tournament_table, engine.stop};
  run.ensure_table(limits.hash_size);
  ++engine.tournament_table.generation;
  // The engine's own searcher decides; with more threads its helpers search beside it.
  const bool helpers = &searcher == engine.searcher.get() && engine.threads > 1 && engine.workers.empty();
  if (helpers) start_helpers(engine, request, limits);
  SearchResult r;
  r.move = run.think(*request.board, limits);
  // The move is answered at once; the helpers unwind meanwhile.
  if (helpers) engine_release_helpers(engine);
  r.score = r.move.score;
  r.mate = r.move.mate;
  r.root_eval = searcher.state.root_eval;
  r.pv_length = std::min(t.line_length, PV_ROOM - 1);
  for (int k = 0; k < r.pv_length; ++k) r.pv[k] = t.line[k];
  r.depth = searcher.state.search_depth_reached;
  r.nodes = t.nodes + (helpers ? run.helpers_counted() : 0);
  r.elapsed = static_cast<double>(t.elapsed) / 100.0;
  PlyState &root = searcher.plies.ply[0];
  free_list(root.lists);
  root.last_move = nullptr;
  return r;
}
