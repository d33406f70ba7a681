// The piece scorers of the general evaluation: material, square, mobility,
// files, pawn threats and king relations, weighted by the game phase.
#include "eval/pieces.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "eval/probe.h"
#include "eval/steps.h"
#include "eval/tables.h"

namespace {

// A knight, bishop or queen on d3/e3 (d6/e6) in front of its own centre pawn.
bool blocks_centre_pawn(const Board &b, int side, int f, int row) {
  if (f != 3 && f != 4) return false;
  if (side == WHITE) return row == 5 && at(b, f, 6) == PAWN;
  return row == 2 && at(b, f, 1) == -PAWN;
}

int side_material(const EvalNode &node, int side) {
  return side == WHITE ? node.white_material : node.black_material;
}

}  // namespace

int file_state(const Board &b, int f, int row) {
  if (code_at(b, f, row) > 0) {
    for (int r = row - 1; r >= 1; --r) {
      int c = at(b, f, r);
      if (c == PAWN) return -1;
      if (c == -PAWN || c == -ROOK || c == -QUEEN) return 0;
    }
    return 1;
  }
  for (int r = row + 1; r <= 6; ++r) {
    int c = code_at(b, f, r);
    if (c == -PAWN) return -1;
    if (c == PAWN || c == ROOK || c == QUEEN) return 0;
  }
  return 1;
}

int pawn_threat(const Board &b, int f, int row, int side) {
  int threat = 0;
  if (side == WHITE) {
    if (row <= 2) return 0;
    for (int g = f - 1; g <= f + 1; g += 2) {
      if (g < 0 || g > 7 || code_at(b, g, row - 1) != 0) continue;
      if (code_at(b, g, row - 2) == -PAWN) threat += 7;
      else if (row == 4 && at(b, g, 1) == -PAWN && at(b, g, 2) == 0) threat += 4;
    }
  } else {
    if (row >= 5) return 0;
    for (int g = f - 1; g <= f + 1; g += 2) {
      if (g < 0 || g > 7 || code_at(b, g, row + 1) != 0) continue;
      if (code_at(b, g, row + 2) == PAWN) threat += 7;
      else if (row == 3 && at(b, g, 6) == PAWN && at(b, g, 5) == 0) threat += 4;
    }
  }
  return threat;
}

// A man's weight in the king's 5x5 box, by code + 6: own men +1; enemy
// pawn -1, queen -4, other pieces -2; kings and empty squares 0.
constexpr int BOX_WEIGHT[2][13] = {
    {0, -4, -2, -2, -2, -1, 0, 1, 1, 1, 1, 1, 0},   // White's king
    {0, 1, 1, 1, 1, 1, 0, -1, -2, -2, -2, -4, 0}};  // Black's king

namespace {

int box_weight(const Board &b, int f, int row, int side) {
  const int *weight = BOX_WEIGHT[side == WHITE ? 0 : 1];
  const int r_lo = row - 2 < 0 ? 0 : row - 2, r_hi = row + 2 > 7 ? 7 : row + 2;
  const int g_lo = f - 2 < 0 ? 0 : f - 2, g_hi = f + 2 > 7 ? 7 : f + 2;
  int n = 0;
  for (int r = r_lo; r <= r_hi; ++r) {
    for (int g = g_lo; g <= g_hi; ++g) {
      const int c = b.sq[r * 8 + g];
      if (c >= -KING && c <= KING && (g != f || r != row)) n += weight[c + KING];
    }
  }
  return n;
}

// The squares of the 5x5 box around each square, the square itself left out.
constexpr std::array<std::uint64_t, 64> make_boxes() {
  std::array<std::uint64_t, 64> box{};
  for (int s = 0; s < 64; ++s)
    for (int r = s / 8 - 2; r <= s / 8 + 2; ++r)
      for (int g = s % 8 - 2; g <= s % 8 + 2; ++g)
        if (g >= 0 && g < 8 && r >= 0 && r < 8 && r * 8 + g != s)
          box[static_cast<std::size_t>(s)] |= std::uint64_t{1} << (r * 8 + g);
  return box;
}
constexpr std::array<std::uint64_t, 64> KING_BOX = make_boxes();

// Set bits, one step per bit: the box holds few men of each group.
inline int bits(std::uint64_t x) {
  int n = 0;
  for (; x != 0; x &= x - 1) ++n;
  return n;
}

// box_weight from the men's sets: BOX_WEIGHT by groups of codes.
int box_weight(const Men &men, int f, int row, int side) {
  const std::uint64_t box = KING_BOX[static_cast<std::size_t>(row * 8 + f)];
  const int s = side_sign(side);
  const std::uint64_t own = side_men(men, side) & ~men_of(men, s * KING);
  const std::uint64_t minor = men_of(men, -s * ROOK) | men_of(men, -s * KNIGHT) | men_of(men, -s * BISHOP);
  return bits(own & box) - bits(men_of(men, -s * PAWN) & box) - 2 * bits(minor & box) -
         4 * bits(men_of(men, -s * QUEEN) & box);
}

// king_safety once the box is weighed.
int safety_from_box(const Board &b, int n, int f, int row, int side) {
  const int opp = opponent(side);
  const bool enemy_heavy = piece_count(b, opp, ROOK) > 0 || piece_count(b, opp, QUEEN) > 0;
  if (!has_pawns(b, side, f) && enemy_heavy) n -= has_pawns(b, opp, f) ? 4 : 10;

  if (side == WHITE && row >= 3) {
    for (int g = f - 1; g <= f + 1; ++g)
      if (code_at(b, g, row - 1) == PAWN) ++n;
  } else if (side == BLACK && row <= 4) {
    for (int g = f - 1; g <= f + 1; ++g)
      if (code_at(b, g, row + 1) == -PAWN) ++n;
  }

  const int h = piece_count(b, opp, QUEEN) + piece_count(b, opp, ROOK);
  return h == 0 ? n : h == 1 ? 2 * n : 3 * n;
}

}  // namespace

int king_safety(const Board &b, int f, int row, int side) {
  return safety_from_box(b, box_weight(b, f, row, side), f, row, side);
}

int king_safety(const Board &b, const Men &men, int f, int row, int side) {
  return safety_from_box(b, box_weight(men, f, row, side), f, row, side);
}

int rook_score(const Board &b, int side, int f, int row, int material) {
  const int opp = opponent(side);
  const int rr = rows_to_go(side, row);
  int score = eval_tables.rook_square[rr * 8 + f];
  switch (file_state(b, f, row)) {
    case 1:
      score += 520;
      if (f > 0 && !has_pawns(b, opp, f - 1)) score += 3;
      if (f < 7 && !has_pawns(b, opp, f + 1)) score += 3;
      break;
    case 0: score += 516; break;
    default: score += 510; break;
  }
  score -= pawn_threat(b, f, row, side);

  int df = std::abs(king_file(b, opp) - f), dr = std::abs(king_row(b, opp) - row);
  score -= 3 * (df < dr ? df : dr);

  for (int g = f - 1; g <= f + 1; g += 2) {
    int c = code_at(b, g, row);
    if (is_own(c, side) && kind_of(c) != ROOK && kind_of(c) != QUEEN) score -= 3;
  }

  int empty = 0;
  for (int g = f - 1; g >= 0 && at(b, g, row) == 0; --g) ++empty;
  for (int g = f + 1; g <= 7 && at(b, g, row) == 0; ++g) ++empty;
  score += empty == 0 ? -6 : 2 * empty;

  if (material > 62 && rr < 7) score -= (7 - rr) * (material - 62) / 2;
  return score;
}

int knight_score(const Board &b, int side, int f, int row, const EvalNode &node) {
  const int mat = node.material;
  const int opp = opponent(side);
  const int rr = rows_to_go(side, row);
  int score = mat < 50 ? 260 + mat : 310;
  if (mat > 60) score += mat - 60;
  if (mat > 76 && rr < 4) score += rr - 7;
  score += eval_tables.knight_square[rr * 8 + f] - pawn_threat(b, f, row, side);
  score -= manhattan(king_file(b, opp), king_row(b, opp), f, row);
  if (blocks_centre_pawn(b, side, f, row)) score -= 4;
  return score;
}

int bishop_score(const Board &b, int side, int f, int row, const EvalNode &node) {
  const int mat = node.material;
  const int rr = rows_to_go(side, row);
  int score = eval_tables.bishop_square[rr * 8 + f] + 325;
  if (mat < 50) score += 50 - mat;
  if (blocks_centre_pawn(b, side, f, row)) score -= 4;

  int mobility = 0;
  const int from = row * 8 + f;
  for (int d = 4; d < 8; ++d) {  // the diagonals, six squares at most
    const std::uint8_t *ray = square_steps.ray[from][d];
    int first = 0;  // kind of the enemy piece passed, 0 while none
    for (int k = 0, len = square_steps.ray_length[from][d]; k < len; ++k) {
      int c = b.sq[ray[k]];
      if (c == 0) {
        if (first == 0) ++mobility;
        continue;
      }
      if (is_own(c, side)) break;
      int kind = kind_of(c);
      if (first == 0) {
        first = kind <= KING ? kind : 0;
        if (first == 0) break;
        continue;
      }
      // A pin or skewer through the first enemy piece.
      if (kind == ROOK || kind == QUEEN || kind == KING) score += 3 * eval_tables.piece_value[first];
      break;
    }
  }
  score += mobility;

  // White and Black differ here on purpose.
  if (rr < 7) {
    if (side != WHITE || mobility == 0) score -= 6;
  }
  if (mobility == 0) score -= 5;
  return score;
}

int queen_score(const Board &b, int side, int f, int row, const EvalNode &node) {
  const EvalTables &t = eval_tables;
  const int mat = node.material;
  const int opp = opponent(side);
  const int rr = rows_to_go(side, row);
  int score = t.queen_square[rr * 8 + f];
  switch (file_state(b, f, row)) {
    case 1: score += 973; break;
    case 0: score += 969; break;
    default: score += 965; break;
  }
  if (mat < 35) score += (35 - mat) * 5;

  if (rr < 7) {
    if (mat == 78) score -= t.early_queen_weight[rr];
    else if (mat > 75) score -= t.early_queen_weight[rr] / 2;
    const int s = side_sign(side);
    const int home = side == WHITE ? 7 : 0;
    int at_home = (at(b, 1, home) == s * KNIGHT) + (at(b, 6, home) == s * KNIGHT) +
                  (at(b, 2, home) == s * BISHOP) + (at(b, 5, home) == s * BISHOP);
    if (at_home == 4) score -= 16;
    else if (at_home == 3) score -= 10;
    else if (at_home == 2) score -= 5;
  }

  score -= pawn_threat(b, f, row, side) / 2;
  if (blocks_centre_pawn(b, side, f, row)) score -= 4;
  if (piece_count(b, opp, QUEEN) == 0) score += 35;

  int df = std::abs(king_file(b, opp) - f), dr = std::abs(king_row(b, opp) - row);
  int m = df < dr ? df : dr;
  if (df == dr) m -= 1;
  score += 2 * (2 * (4 - m) - df - dr);
  return score;
}

namespace {

// king_score with the king_safety term from `safety`, asked only when it counts.
template <typename Safety>
int king_score_with(const Board &b, int side, int f, int row, const EvalNode &node, Safety safety) {
  const EvalTables &t = eval_tables;
  const int mat = node.material;
  const int opp = opponent(side);
  const int rr = rows_to_go(side, row);
  const int own_mat = side_material(node, side), enemy_mat = side_material(node, opp);
  const bool enemy_heavy = piece_count(b, opp, ROOK) > 0 || piece_count(b, opp, QUEEN) > 0;
  const int centre = t.centre_weight[rr * 8 + f];

  int score = 0;
  if (mat >= 57) score = t.edge_weight[rr * 8 + f];
  else if (mat >= 44) score = 0;
  else if (mat >= 31) score = centre;
  else if (mat >= 21) score = 2 * centre;
  else score = (own_mat <= enemy_mat && enemy_heavy) ? 8 * centre : 4 * centre;

  if (mat <= 43 && enemy_mat < 5)
    score += 3 * (6 - manhattan(king_file(b, WHITE), king_row(b, WHITE), king_file(b, BLACK), king_row(b, BLACK)));

  if (mat <= 49 && (row == 0 || row == 7)) {
    int next = row == 0 ? 1 : 6;
    bool boxed = true;
    for (int g = f - 1; g <= f + 1; ++g)
      if (on_board(g, next) && at(b, g, next) == 0) boxed = false;
    if (boxed) score -= 6;
  }

  if (enemy_heavy || piece_count(b, opp, BISHOP) > 0) score += safety();
  return score;
}

}  // namespace

int king_score(const Board &b, int side, int f, int row, const EvalNode &node) {
  return king_score_with(b, side, f, row, node, [&] { return king_safety(b, f, row, side); });
}

int king_score(const Board &b, const Men &men, int side, int f, int row, const EvalNode &node) {
  return king_score_with(b, side, f, row, node, [&] { return king_safety(b, men, f, row, side); });
}
