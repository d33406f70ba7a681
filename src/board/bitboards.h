// Attack sets as 64-bit square sets (bit = row * 8 + file), worked out at
// compile time from the board geometry of rays.h, for the generator's
// per-node questions: which squares the enemy attacks, what checks the
// king, which men are pinned.
#pragma once
#include <bit>
#include <cstdint>

#include "board/men.h"
#include "board/rays.h"

struct AttackTables {
  std::uint64_t knight[64];
  std::uint64_t king[64];
  std::uint64_t ray[8][64];  // squares from s to the edge along RAY_DIRECTIONS[d], s left out
};

constexpr AttackTables make_attack_tables() {
  AttackTables t{};
  for (int s = 0; s < 64; ++s) {
    for (int i = 0; i < GEOMETRY.knight_count[s]; ++i) t.knight[s] |= std::uint64_t{1} << GEOMETRY.knight_square[s][i];
    const int f = s % 8, r = s / 8;
    for (int dr = -1; dr <= 1; ++dr)
      for (int df = -1; df <= 1; ++df)
        if ((df != 0 || dr != 0) && f + df >= 0 && f + df < 8 && r + dr >= 0 && r + dr < 8)
          t.king[s] |= std::uint64_t{1} << ((r + dr) * 8 + f + df);
    for (int d = 0; d < 8; ++d)
      for (int k = 1; k <= GEOMETRY.ray_length[s][d]; ++k) t.ray[d][s] |= std::uint64_t{1} << (s + k * ray_step(d));
  }
  return t;
}

inline constexpr AttackTables ATTACKS = make_attack_tables();

constexpr std::uint64_t FILE_A_SQUARES = 0x0101010101010101ULL;
constexpr std::uint64_t FILE_H_SQUARES = FILE_A_SQUARES << 7;

inline std::uint64_t square_bit(int s) { return std::uint64_t{1} << s; }

// The nearest square of `set` along direction d from s (set within the ray).
inline int nearest_on_ray(std::uint64_t set, int d) {
  return ray_step(d) > 0 ? std::countr_zero(set) : 63 - std::countl_zero(set);
}

// Squares a slider on s reaches along direction d: up to and including the
// first occupied square.
inline std::uint64_t ray_attacks(int s, int d, std::uint64_t occupied) {
  const std::uint64_t ray = ATTACKS.ray[d][s];
  const std::uint64_t blockers = ray & occupied;
  return blockers == 0 ? ray : ray ^ ATTACKS.ray[d][nearest_on_ray(blockers, d)];
}

// Squares a rook on s reaches along its lines (directions 0..3), and a
// bishop along its diagonals (4..7); a queen reaches both.
inline std::uint64_t straight_attacks(int s, std::uint64_t occupied) {
  return ray_attacks(s, 0, occupied) | ray_attacks(s, 1, occupied) | ray_attacks(s, 2, occupied) |
         ray_attacks(s, 3, occupied);
}
inline std::uint64_t diagonal_attacks(int s, std::uint64_t occupied) {
  return ray_attacks(s, 4, occupied) | ray_attacks(s, 5, occupied) | ray_attacks(s, 6, occupied) |
         ray_attacks(s, 7, occupied);
}

// Squares attacked by the pawns in `pawns` of `side`: White's capture
// towards row 0, Black's towards row 7.
inline std::uint64_t pawn_attacks(std::uint64_t pawns, int side) {
  if (side == WHITE) return ((pawns & ~FILE_A_SQUARES) >> 9) | ((pawns & ~FILE_H_SQUARES) >> 7);
  return ((pawns & ~FILE_A_SQUARES) << 7) | ((pawns & ~FILE_H_SQUARES) << 9);
}

// Every square a man of `side` attacks (or defends), with `occupied` as the
// squares that stop the sliders.
inline std::uint64_t attacked_squares(const Men &men, int side, std::uint64_t occupied) {
  const int s = side == WHITE ? 1 : -1;
  std::uint64_t a = pawn_attacks(men_of(men, s * PAWN), side);
  for (std::uint64_t k = men_of(men, s * KNIGHT); k != 0; k &= k - 1) a |= ATTACKS.knight[std::countr_zero(k)];
  for (std::uint64_t k = men_of(men, s * KING); k != 0; k &= k - 1) a |= ATTACKS.king[std::countr_zero(k)];
  const std::uint64_t queens = men_of(men, s * QUEEN);
  for (std::uint64_t k = men_of(men, s * ROOK) | queens; k != 0; k &= k - 1)
    a |= straight_attacks(std::countr_zero(k), occupied);
  for (std::uint64_t k = men_of(men, s * BISHOP) | queens; k != 0; k &= k - 1)
    a |= diagonal_attacks(std::countr_zero(k), occupied);
  return a;
}

// Whether a man of `by` attacks square k: in_check's answer for a king on k.
inline bool square_attacked(const Men &men, int by, int k, std::uint64_t occupied) {
  const int e = by == WHITE ? 1 : -1;
  if ((pawn_attacks(square_bit(k), opponent(by)) & men_of(men, e * PAWN)) != 0) return true;
  if ((ATTACKS.knight[k] & men_of(men, e * KNIGHT)) != 0 || (ATTACKS.king[k] & men_of(men, e * KING)) != 0)
    return true;
  const std::uint64_t queens = men_of(men, e * QUEEN);
  const std::uint64_t lines = men_of(men, e * ROOK) | queens, diagonals = men_of(men, e * BISHOP) | queens;
  if ((lines & (ATTACKS.ray[0][k] | ATTACKS.ray[1][k] | ATTACKS.ray[2][k] | ATTACKS.ray[3][k])) != 0)
    for (int d = 0; d < 4; ++d)
      if ((ray_attacks(k, d, occupied) & lines) != 0) return true;
  if ((diagonals & (ATTACKS.ray[4][k] | ATTACKS.ray[5][k] | ATTACKS.ray[6][k] | ATTACKS.ray[7][k])) != 0)
    for (int d = 4; d < 8; ++d)
      if ((ray_attacks(k, d, occupied) & diagonals) != 0) return true;
  return false;
}

// The side's men that stand first from their king (on k) on a ray whose next
// man is an enemy slider moving along it: the pinned men.
inline std::uint64_t pinned_men(const Men &men, int side, int k, std::uint64_t occupied) {
  const int e = side == WHITE ? -1 : 1;
  const std::uint64_t own = side_men(men, side);
  const std::uint64_t queens = men_of(men, e * QUEEN);
  const std::uint64_t lines = men_of(men, e * ROOK) | queens, diagonals = men_of(men, e * BISHOP) | queens;
  std::uint64_t pinned = 0;
  for (int d = 0; d < 8; ++d) {
    const std::uint64_t sliders = d < 4 ? lines : diagonals;
    const std::uint64_t ray = ATTACKS.ray[d][k];
    if ((ray & sliders) == 0) continue;
    std::uint64_t blockers = ray & occupied;
    if (blockers == 0) continue;
    const int first = nearest_on_ray(blockers, d);
    if ((own & square_bit(first)) == 0) continue;
    blockers &= ATTACKS.ray[d][first];
    if (blockers != 0 && (sliders & square_bit(nearest_on_ray(blockers, d))) != 0) pinned |= square_bit(first);
  }
  return pinned;
}

// The enemy men attacking square k, found by looking out from it.
inline std::uint64_t checkers_of(const Men &men, int side, int k, std::uint64_t occupied) {
  const int e = side == WHITE ? -1 : 1;
  const std::uint64_t queens = men_of(men, e * QUEEN);
  std::uint64_t c = pawn_attacks(square_bit(k), side) & men_of(men, e * PAWN);
  c |= ATTACKS.knight[k] & men_of(men, e * KNIGHT);
  c |= ATTACKS.king[k] & men_of(men, e * KING);
  const std::uint64_t lines = men_of(men, e * ROOK) | queens, diagonals = men_of(men, e * BISHOP) | queens;
  c |= (straight_attacks(k, occupied) & lines) | (diagonal_attacks(k, occupied) & diagonals);
  return c;
}

// The ray from k through s (the squares beyond k towards and past s), or
// none when they share no line.
inline std::uint64_t ray_through(int k, int s) {
  for (int d = 0; d < 8; ++d)
    if ((ATTACKS.ray[d][k] & square_bit(s)) != 0) return ATTACKS.ray[d][k];
  return 0;
}

// The squares strictly between k and s when they share a line, else none.
inline std::uint64_t between(int k, int s) {
  for (int d = 0; d < 8; ++d)
    if ((ATTACKS.ray[d][k] & square_bit(s)) != 0) return ATTACKS.ray[d][k] & ~ATTACKS.ray[d][s] & ~square_bit(s);
  return 0;
}

// What the legality of a non-king move rests on, worked out once per node:
// a move is legal when it lands on an answer to the check (any square when
// there is none) and a pinned man stays on its ray from the king. Two
// checkers, or an enemy king beside this one (which no such move ends),
// leave no answer at all.
struct MoveFilter {
  int king = 0;
  std::uint64_t pinned = 0;
  std::uint64_t answers = ~std::uint64_t{0};
};

inline MoveFilter move_filter(const Men &men, int side, int king, bool checked) {
  MoveFilter f;
  f.king = king;
  const std::uint64_t occupied = men.side[0] | men.side[1];
  f.pinned = pinned_men(men, side, king, occupied);
  if (checked) {
    const std::uint64_t checkers = checkers_of(men, side, king, occupied);
    const bool kings_touch = (ATTACKS.king[king] & men_of(men, side == WHITE ? -KING : KING)) != 0;
    if (kings_touch || (checkers & (checkers - 1)) != 0) f.answers = 0;
    else if (checkers != 0) f.answers = checkers | between(king, std::countr_zero(checkers));
  }
  return f;
}

// The squares a man on `from` may move to as far as its own king is concerned.
inline std::uint64_t allowed_targets(const MoveFilter &f, int from) {
  return (f.pinned & square_bit(from)) == 0 ? f.answers : f.answers & ray_through(f.king, from);
}
