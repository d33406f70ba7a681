// The tournament search's evaluation: one pass over the men that adds up the
// weighted counts of every term, for both sides, White-positive; the
// pawn-only terms come from the searcher's pawn cache when it knows the
// placement.
#include "eval/tuned.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/bitboards.h"
#include "eval/tuned_weights.h"

static_assert(sizeof(TUNED_WEIGHTS) / sizeof(TUNED_WEIGHTS[0]) == TUNED_WEIGHT_COUNT,
              "the weight table must hold one pair per weight");

const TunedTermName tuned_term_names[] = {
    {"material", TUNED_MATERIAL, 5},
    {"pawn squares", TUNED_PSQT + 0 * 32, 32},
    {"rook squares", TUNED_PSQT + 1 * 32, 32},
    {"knight squares", TUNED_PSQT + 2 * 32, 32},
    {"bishop squares", TUNED_PSQT + 3 * 32, 32},
    {"queen squares", TUNED_PSQT + 4 * 32, 32},
    {"king squares", TUNED_PSQT + 5 * 32, 32},
    {"knight mobility", TUNED_MOBILITY_KNIGHT, 9},
    {"bishop mobility", TUNED_MOBILITY_BISHOP, 14},
    {"rook mobility", TUNED_MOBILITY_ROOK, 15},
    {"queen mobility", TUNED_MOBILITY_QUEEN, 28},
    {"king zone attacks by rook, knight, bishop, queen", TUNED_KING_ZONE_ATTACK, 4},
    {"king zone attackers 0..5", TUNED_KING_ATTACKERS, 6},
    {"safe checks by rook, knight, bishop, queen", TUNED_SAFE_CHECK, 4},
    {"pawn shield near", TUNED_SHIELD_NEAR, 1},
    {"pawn shield far", TUNED_SHIELD_FAR, 1},
    {"king file without own pawn", TUNED_KING_OPEN_FILE, 1},
    {"pawn storm", TUNED_PAWN_STORM, 1},
    {"passed pawn by rank", TUNED_PASSED, 8},
    {"passed pawn own king distance", TUNED_PASSED_OWN_KING, 1},
    {"passed pawn enemy king distance", TUNED_PASSED_ENEMY_KING, 1},
    {"passed pawn blocked", TUNED_PASSED_BLOCKED, 1},
    {"isolated pawn", TUNED_ISOLATED, 1},
    {"doubled pawn", TUNED_DOUBLED, 1},
    {"backward pawn", TUNED_BACKWARD, 1},
    {"supported pawn", TUNED_SUPPORTED, 1},
    {"pawn phalanx", TUNED_PHALANX, 1},
    {"rook on open file", TUNED_ROOK_OPEN, 1},
    {"rook on half-open file", TUNED_ROOK_HALF_OPEN, 1},
    {"rook on seventh rank", TUNED_ROOK_SEVENTH, 1},
    {"bishop pair", TUNED_BISHOP_PAIR, 1},
    {"knight outpost", TUNED_KNIGHT_OUTPOST, 1},
    {"minor attacked by pawn", TUNED_THREAT_PAWN_MINOR, 1},
    {"major attacked by pawn", TUNED_THREAT_PAWN_MAJOR, 1},
    {"major attacked by minor", TUNED_THREAT_MINOR_MAJOR, 1},
    {"queen attacked by rook", TUNED_THREAT_ROOK_QUEEN, 1},
    {"hanging piece", TUNED_HANGING, 1},
    {"tempo", TUNED_TEMPO, 1},
    {"king danger", TUNED_KING_DANGER, 1},
    {"passed pawn with a free path", TUNED_PASSED_FREE, 1},
    {"passed pawn with a safe stop square", TUNED_PASSED_SAFE_STOP, 1},
};
const int tuned_term_name_count = sizeof(tuned_term_names) / sizeof(tuned_term_names[0]);

namespace {

// Square sets by side index (0 White, 1 Black) and square, worked out once.
struct PawnSpans {
  std::uint64_t ahead[2][64];     // the squares before the square on its file
  std::uint64_t passage[2][64];   // before it on its file and both neighbours
  std::uint64_t support[2][64];   // the neighbour files on its row and behind
  std::uint64_t neighbours[8];    // the files beside a file
};

constexpr PawnSpans make_spans() {
  PawnSpans t{};
  for (int f = 0; f < 8; ++f)
    for (int r = 0; r < 8; ++r) {
      if (f > 0) t.neighbours[f] |= std::uint64_t{1} << (r * 8 + f - 1);
      if (f < 7) t.neighbours[f] |= std::uint64_t{1} << (r * 8 + f + 1);
    }
  for (int s = 0; s < 64; ++s) {
    const int f = s % 8, r = s / 8;
    for (int rr = 0; rr < 8; ++rr)
      for (int ff = std::max(f - 1, 0); ff <= std::min(f + 1, 7); ++ff) {
        const std::uint64_t bit = std::uint64_t{1} << (rr * 8 + ff);
        // White moves towards row 0, Black towards row 7.
        if (rr < r) {
          t.passage[0][s] |= bit;
          if (ff == f) t.ahead[0][s] |= bit;
        }
        if (rr > r) {
          t.passage[1][s] |= bit;
          if (ff == f) t.ahead[1][s] |= bit;
        }
        if (ff != f && rr >= r) t.support[0][s] |= bit;
        if (ff != f && rr <= r) t.support[1][s] |= bit;
      }
  }
  return t;
}

constexpr PawnSpans SPANS = make_spans();

constexpr std::uint64_t file_squares(int f) { return FILE_A_SQUARES << f; }

inline int popcount(std::uint64_t x) { return std::popcount(x); }

// Folds a square to White's view and to files a..d.
inline int psqt_index(int s, int side_index) {
  const int f = s % 8, r = side_index == 0 ? s / 8 : 7 - s / 8;
  return r * 4 + (f < 4 ? f : 7 - f);
}
// 0 on the own first rank .. 7 on the last.
inline int relative_rank(int s, int side_index) { return side_index == 0 ? 7 - s / 8 : s / 8; }
inline int distance(int a, int b) { return std::max(std::abs(a % 8 - b % 8), std::abs(a / 8 - b / 8)); }
inline int stop_square(int s, int side_index) { return side_index == 0 ? s - 8 : s + 8; }

// Adds weighted counts, White-positive; with `count` set it also keeps them.
struct Sum {
  int mg = 0;
  int eg = 0;
  std::int16_t *count = nullptr;
  void add(int index, int n) {
    mg += n * TUNED_WEIGHTS[index].mg;
    eg += n * TUNED_WEIGHTS[index].eg;
    if (count != nullptr) count[index] = static_cast<std::int16_t>(count[index] + n);
  }
};

// The terms that read only the pawns; the passed pawns go to `passed`.
void pawn_terms(Sum &sum, const Men &men, std::uint64_t passed[2]) {
  const std::uint64_t pawns[2] = {men_of(men, PAWN), men_of(men, -PAWN)};
  for (int si = 0; si < 2; ++si) {
    const int sign = si == 0 ? 1 : -1;
    const std::uint64_t own = pawns[si], enemy = pawns[1 - si];
    const std::uint64_t enemy_attacks = pawn_attacks(enemy, si == 0 ? BLACK : WHITE);
    passed[si] = 0;
    for (std::uint64_t p = own; p != 0; p &= p - 1) {
      const int s = std::countr_zero(p);
      const int f = s % 8;
      const bool isolated = (own & SPANS.neighbours[f]) == 0;
      if (isolated) sum.add(TUNED_ISOLATED, sign);
      if ((own & SPANS.ahead[si][s]) != 0) sum.add(TUNED_DOUBLED, sign);
      else if ((enemy & SPANS.passage[si][s]) == 0) passed[si] |= square_bit(s);
      if ((pawn_attacks(square_bit(s), si == 0 ? BLACK : WHITE) & own) != 0) sum.add(TUNED_SUPPORTED, sign);
      if (f < 7 && (own & square_bit(s + 1)) != 0) sum.add(TUNED_PHALANX, sign);
      if (!isolated && (own & SPANS.support[si][s]) == 0 && (enemy_attacks & square_bit(stop_square(s, si))) != 0)
        sum.add(TUNED_BACKWARD, sign);
    }
    for (std::uint64_t p = passed[si]; p != 0; p &= p - 1)
      sum.add(TUNED_PASSED + relative_rank(std::countr_zero(p), si), sign);
  }
}

std::uint64_t pawn_key(const Men &men) {
  const std::uint64_t w = men_of(men, PAWN) * 0x9E3779B97F4A7C15ULL;
  const std::uint64_t b = men_of(men, -PAWN) * 0xC2B2AE3D27D4EB4FULL;
  const std::uint64_t k = w ^ std::rotl(b, 29);
  return (k ^ (k >> 31)) | 1;  // never 0, the empty entry's key
}

// Everything but the pawn-only terms; the trace scale and phase are set too.
int evaluate(Sum &sum, const Board &board, const Men &men, int side, const std::uint64_t passed[2], int *phase_out,
             int *scale_out) {
  (void)board;
  const std::uint64_t occupied = men.side[0] | men.side[1];
  const std::uint64_t pawns[2] = {men_of(men, PAWN), men_of(men, -PAWN)};
  const std::uint64_t pawn_att[2] = {pawn_attacks(pawns[0], WHITE), pawn_attacks(pawns[1], BLACK)};
  int king_sq[2] = {0, 0};
  for (int si = 0; si < 2; ++si) {
    const std::uint64_t k = men_of(men, si == 0 ? KING : -KING);
    king_sq[si] = k != 0 ? std::countr_zero(k) : 0;
  }
  const std::uint64_t zone[2] = {ATTACKS.king[king_sq[0]] | square_bit(king_sq[0]),
                                 ATTACKS.king[king_sq[1]] | square_bit(king_sq[1])};

  // Attack sets: all of a side's, and by kind (index kind - 1).
  std::uint64_t attacks[2] = {pawn_att[0] | ATTACKS.king[king_sq[0]], pawn_att[1] | ATTACKS.king[king_sq[1]]};
  std::uint64_t by_kind[2][6] = {};
  int attackers[2] = {0, 0};  // the side's pieces that reach the enemy king zone
  int zone_hits[2] = {0, 0};  // their attacks on it, a queen's twice
  int phase = 0;

  for (int si = 0; si < 2; ++si) {
    const int sign = si == 0 ? 1 : -1;
    const std::uint64_t area = ~(pawns[si] | men_of(men, sign * KING)) & ~pawn_att[1 - si];
    by_kind[si][PAWN - 1] = pawn_att[si];
    by_kind[si][KING - 1] = ATTACKS.king[king_sq[si]];
    for (int kind = PAWN; kind <= KING; ++kind) {
      const std::uint64_t set = men_of(men, sign * kind);
      sum.add(TUNED_MATERIAL + kind - 1, kind == KING ? 0 : sign * popcount(set));
      for (std::uint64_t p = set; p != 0; p &= p - 1) {
        const int s = std::countr_zero(p);
        sum.add(TUNED_PSQT + (kind - 1) * 32 + psqt_index(s, si), sign);
        if (kind == PAWN || kind == KING) continue;
        std::uint64_t a = 0;
        switch (kind) {
          case KNIGHT:
            a = ATTACKS.knight[s];
            sum.add(TUNED_MOBILITY_KNIGHT + popcount(a & area), sign);
            phase += 1;
            break;
          case BISHOP:
            a = diagonal_attacks(s, occupied);
            sum.add(TUNED_MOBILITY_BISHOP + popcount(a & area), sign);
            phase += 1;
            break;
          case ROOK: {
            a = straight_attacks(s, occupied);
            sum.add(TUNED_MOBILITY_ROOK + popcount(a & area), sign);
            phase += 2;
            const std::uint64_t file = file_squares(s % 8);
            if ((file & pawns[si]) == 0) sum.add((file & pawns[1 - si]) == 0 ? TUNED_ROOK_OPEN : TUNED_ROOK_HALF_OPEN, sign);
            if (relative_rank(s, si) == 6) sum.add(TUNED_ROOK_SEVENTH, sign);
            break;
          }
          default:  // queen
            a = diagonal_attacks(s, occupied) | straight_attacks(s, occupied);
            sum.add(TUNED_MOBILITY_QUEEN + popcount(a & area), sign);
            phase += 4;
            break;
        }
        if (kind == KNIGHT) {
          const int rr = relative_rank(s, si);
          if (rr >= 3 && rr <= 5 && (pawn_att[si] & square_bit(s)) != 0 &&
              (pawns[1 - si] & (SPANS.passage[si][s] & ~file_squares(s % 8))) == 0)
            sum.add(TUNED_KNIGHT_OUTPOST, sign);
        }
        by_kind[si][kind - 1] |= a;
        attacks[si] |= a;
        const std::uint64_t hit = a & zone[1 - si];
        if (hit != 0) {
          ++attackers[si];
          zone_hits[si] += popcount(hit) * (kind == QUEEN ? 2 : 1);
          sum.add(TUNED_KING_ZONE_ATTACK + kind - 2, sign * popcount(hit));
        }
      }
    }
    if (popcount(men_of(men, sign * BISHOP)) >= 2) sum.add(TUNED_BISHOP_PAIR, sign);
  }

  for (int si = 0; si < 2; ++si) {
    const int sign = si == 0 ? 1 : -1;
    const int ei = 1 - si;
    // King safety of the enemy king, from this side's attacks.
    sum.add(TUNED_KING_ATTACKERS + std::min(attackers[si], 5), sign);
    const int k = king_sq[ei];
    const std::uint64_t safe = ~attacks[ei] & ~men.side[si];
    const std::uint64_t diagonal = diagonal_attacks(k, occupied), straight = straight_attacks(k, occupied);
    // Safe checks by checker kind (index kind - 2: rook, knight, bishop, queen).
    const int checks[4] = {popcount(straight & by_kind[si][ROOK - 1] & safe),
                           popcount(ATTACKS.knight[k] & by_kind[si][KNIGHT - 1] & safe),
                           popcount(diagonal & by_kind[si][BISHOP - 1] & safe),
                           popcount((diagonal | straight) & by_kind[si][QUEEN - 1] & safe)};
    for (int c = 0; c < 4; ++c) sum.add(TUNED_SAFE_CHECK + c, sign * checks[c]);
    if (attackers[si] >= 2 && men_of(men, sign * QUEEN) != 0) {
      const int all_checks = checks[0] + checks[1] + checks[2] + checks[3];
      const int units = std::min(zone_hits[si] + 2 * all_checks, 40);
      sum.add(TUNED_KING_DANGER, sign * (units * units / 8));
    }

    // The own king's shelter.
    const int own_k = king_sq[si];
    const int kf = own_k % 8, kr = own_k / 8;
    const int forward = si == 0 ? -1 : 1;
    for (int f = std::max(kf - 1, 0); f <= std::min(kf + 1, 7); ++f) {
      const int near = kr + forward, far = kr + 2 * forward;
      if (near >= 0 && near < 8 && (pawns[si] & square_bit(near * 8 + f)) != 0) sum.add(TUNED_SHIELD_NEAR, sign);
      else if (far >= 0 && far < 8 && (pawns[si] & square_bit(far * 8 + f)) != 0) sum.add(TUNED_SHIELD_FAR, sign);
      const std::uint64_t before = SPANS.ahead[si][kr * 8 + f];
      if ((before & pawns[si]) == 0) sum.add(TUNED_KING_OPEN_FILE, sign);
      for (int d = 1; d <= 3; ++d) {
        const int r = kr + d * forward;
        if (r >= 0 && r < 8 && (pawns[ei] & square_bit(r * 8 + f)) != 0) sum.add(TUNED_PAWN_STORM, sign);
      }
    }

    // Threats against this side's pieces.
    const std::uint64_t minors = men_of(men, sign * KNIGHT) | men_of(men, sign * BISHOP);
    const std::uint64_t majors = men_of(men, sign * ROOK) | men_of(men, sign * QUEEN);
    sum.add(TUNED_THREAT_PAWN_MINOR, sign * popcount(minors & pawn_att[ei]));
    sum.add(TUNED_THREAT_PAWN_MAJOR, sign * popcount(majors & pawn_att[ei]));
    sum.add(TUNED_THREAT_MINOR_MAJOR,
            sign * popcount(majors & (by_kind[ei][KNIGHT - 1] | by_kind[ei][BISHOP - 1])));
    sum.add(TUNED_THREAT_ROOK_QUEEN, sign * popcount(men_of(men, sign * QUEEN) & by_kind[ei][ROOK - 1]));
    sum.add(TUNED_HANGING, sign * popcount((minors | majors) & attacks[ei] & ~attacks[si]));

    // Passed pawns and the kings.
    for (std::uint64_t p = passed[si]; p != 0; p &= p - 1) {
      const int s = std::countr_zero(p);
      const int weight = std::max(relative_rank(s, si) - 2, 0);
      if (weight == 0) continue;
      const int stop = stop_square(s, si);
      sum.add(TUNED_PASSED_OWN_KING, sign * weight * std::min(distance(king_sq[si], stop), 5));
      sum.add(TUNED_PASSED_ENEMY_KING, sign * weight * std::min(distance(king_sq[ei], stop), 5));
      if ((occupied & square_bit(stop)) != 0) sum.add(TUNED_PASSED_BLOCKED, sign * weight);
      if ((occupied & SPANS.ahead[si][s]) == 0) sum.add(TUNED_PASSED_FREE, sign * weight);
      if ((attacks[ei] & square_bit(stop)) == 0) sum.add(TUNED_PASSED_SAFE_STOP, sign * weight);
    }
  }
  sum.add(TUNED_TEMPO, side == WHITE ? 1 : -1);

  phase = std::min(phase, TUNED_PHASE_FULL);
  // Drawish endings: the side ahead has no pawns and less than a rook more
  // in pieces, or only opposite-coloured bishops are left.
  int scale = TUNED_SCALE_FULL;
  const int strong = sum.eg >= 0 ? 0 : 1;
  auto pieces_of = [&](int si) {
    const int sign = si == 0 ? 1 : -1;
    return 3 * popcount(men_of(men, sign * KNIGHT) | men_of(men, sign * BISHOP)) +
           5 * popcount(men_of(men, sign * ROOK)) + 9 * popcount(men_of(men, sign * QUEEN));
  };
  if (pawns[strong] == 0 && pieces_of(strong) - pieces_of(1 - strong) < 4) {
    scale = TUNED_SCALE_FULL / 4;
  } else {
    const std::uint64_t wb = men_of(men, BISHOP), bb = men_of(men, -BISHOP);
    constexpr std::uint64_t DARK = 0xAA55AA55AA55AA55ULL;
    if (pieces_of(0) == 3 && pieces_of(1) == 3 && popcount(wb) == 1 && popcount(bb) == 1 &&
        ((wb & DARK) != 0) != ((bb & DARK) != 0))
      scale = TUNED_SCALE_FULL / 2;
  }
  *phase_out = phase;
  *scale_out = scale;
  const int eg = sum.eg * scale / TUNED_SCALE_FULL;
  return (sum.mg * phase + eg * (TUNED_PHASE_FULL - phase)) / TUNED_PHASE_FULL;
}

}  // namespace

int tuned_eval(TunedWork &work, const Board &board, const Men &men, int side) {
  const std::uint64_t key = pawn_key(men);
  TunedPawnEntry &e = work.pawns[key & (TUNED_PAWN_CACHE_SIZE - 1)];
  ++work.pawn_probes;
  if (e.key == key) {
    ++work.pawn_hits;
  } else {
    Sum pawns;
    pawn_terms(pawns, men, e.passed);
    e.key = key;
    e.mg = pawns.mg;
    e.eg = pawns.eg;
  }
  Sum sum;
  sum.mg = e.mg;
  sum.eg = e.eg;
  int phase = 0, scale = 0;
  const int white = evaluate(sum, board, men, side, e.passed, &phase, &scale);
  return side == WHITE ? white : -white;
}

int tuned_trace(TunedTrace &trace, const Board &board, const Men &men, int side) {
  for (std::int16_t &c : trace.count) c = 0;
  Sum sum;
  sum.count = trace.count;
  std::uint64_t passed[2];
  pawn_terms(sum, men, passed);
  return evaluate(sum, board, men, side, passed, &trace.phase, &trace.scale);
}

double tuned_score_of_trace(const TunedTrace &trace, const double (*w)[2]) {
  double mg = 0, eg = 0;
  for (int i = 0; i < TUNED_WEIGHT_COUNT; ++i) {
    mg += trace.count[i] * w[i][0];
    eg += trace.count[i] * w[i][1];
  }
  eg = eg * trace.scale / TUNED_SCALE_FULL;
  return (mg * trace.phase + eg * (TUNED_PHASE_FULL - trace.phase)) / TUNED_PHASE_FULL;
}
