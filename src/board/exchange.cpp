// The static exchange evaluation: the captures on one square, cheapest man
// first, on the men's sets with the occupancy changing as men leave.
#include "board/exchange.h"

#include <algorithm>
#include <bit>

#include "board/bitboards.h"

namespace {

inline int sign_of(int side) { return side == WHITE ? 1 : -1; }
inline int from_square(const MoveRec &m) { return m.from_row * 8 + m.from_file; }
inline int to_square(const MoveRec &m) { return m.to_row * 8 + m.to_file; }
inline int captured_on(const Board &b, const MoveRec &m) {
  return m.ep != 0 ? b.sq[m.from_row * 8 + m.to_file] : b.sq[to_square(m)];
}

// Every man of either side that attacks `sq` through the occupied squares.
std::uint64_t attackers_to(const Men &men, int sq, std::uint64_t occupied) {
  const std::uint64_t rooks = men_of(men, ROOK) | men_of(men, -ROOK) | men_of(men, QUEEN) | men_of(men, -QUEEN);
  const std::uint64_t bishops = men_of(men, BISHOP) | men_of(men, -BISHOP) | men_of(men, QUEEN) | men_of(men, -QUEEN);
  std::uint64_t a = (pawn_attacks(square_bit(sq), BLACK) & men_of(men, PAWN)) |
                    (pawn_attacks(square_bit(sq), WHITE) & men_of(men, -PAWN)) |
                    (ATTACKS.knight[sq] & (men_of(men, KNIGHT) | men_of(men, -KNIGHT))) |
                    (ATTACKS.king[sq] & (men_of(men, KING) | men_of(men, -KING)));
  a |= (straight_attacks(sq, occupied) & rooks) | (diagonal_attacks(sq, occupied) & bishops);
  return a & occupied;
}

}  // namespace

int exchange_value(const Board &b, const Men &men, const MoveRec &m, int side) {
  const int from = from_square(m), to = to_square(m);
  std::uint64_t occupied = (men.side[0] | men.side[1]) ^ square_bit(from);
  int gain[40];
  gain[0] = EXCHANGE_VALUE[kind_of(captured_on(b, m))];
  if (m.ep != 0) occupied ^= square_bit(m.from_row * 8 + m.to_file);
  int on_square = m.promote != 0 ? EXCHANGE_VALUE[kind_of(m.promote)] : EXCHANGE_VALUE[kind_of(b.sq[from])];
  if (m.promote != 0) gain[0] += EXCHANGE_VALUE[kind_of(m.promote)] - EXCHANGE_VALUE[PAWN];
  int mover = opponent(side);
  int d = 0;
  std::uint64_t attackers = attackers_to(men, to, occupied);
  while (d < 38) {
    const std::uint64_t own = attackers & side_men(men, mover);
    if (own == 0) break;
    int best_sq = -1, best_kind = 7;
    for (int k : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING}) {
      const std::uint64_t set = own & men_of(men, sign_of(mover) * k);
      if (set != 0) {
        best_sq = std::countr_zero(set);
        best_kind = k;
        break;
      }
    }
    ++d;
    gain[d] = on_square - gain[d - 1];
    if (std::max(-gain[d - 1], gain[d]) < 0) break;
    on_square = EXCHANGE_VALUE[best_kind];
    occupied ^= square_bit(best_sq);
    attackers = attackers_to(men, to, occupied);
    mover = opponent(mover);
  }
  while (d > 0) {
    gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
    --d;
  }
  return gain[0];
}

int exchange_value(const Board &board, const MoveRec &move, int side) {
  Men men;
  men_from_board(men, board);
  return exchange_value(board, men, move, side);
}
