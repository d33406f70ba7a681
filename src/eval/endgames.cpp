// The endgame evaluators for kings with pawns and one kind of piece:
// pawn, rook, bishop and knight endings, with their own pawn scorers.
#include "eval/endgames.h"

#include <cstdlib>

#include "eval/pawns.h"
#include "eval/pieces.h"
#include "eval/probe.h"
#include "eval/tables.h"

namespace {

int side_material(const EvalNode &node, int side) {
  return side == WHITE ? node.white_material : node.black_material;
}

int for_side(int side, int score) { return side == BLACK ? -score : score; }

// No pawn of either colour on file g ahead of `row` (White: rows row - 1 down
// to 1; Black: rows row + 1 up to 6).
bool file_free_ahead(const Board &b, int g, int row, int side) {
  if (g < 0 || g > 7) return true;
  if (side == WHITE) {
    for (int r = row - 1; r >= 1; --r)
      if (kind_of(code_at(b, g, r)) == PAWN) return false;
  } else {
    for (int r = row + 1; r <= 6; ++r)
      if (kind_of(code_at(b, g, r)) == PAWN) return false;
  }
  return true;
}

// Enemy pawns of file g standing ahead of `row`, in the same row ranges.
int enemy_pawns_ahead(const Board &b, int g, int row, int side) {
  int n = 0;
  if (side == WHITE) {
    for (int r = row - 1; r >= 1; --r)
      if (code_at(b, g, r) == -PAWN) ++n;
  } else {
    for (int r = row + 1; r <= 6; ++r)
      if (code_at(b, g, r) == PAWN) ++n;
  }
  return n;
}

// The enemy king's row is behind the pawn, or it is too many files away.
bool out_of_reach(const Board &b, int side, int f, int row, int rr) {
  const int opp = opponent(side);
  const int ekr = king_row(b, opp);
  return (side == WHITE ? ekr > row : ekr < row) || std::abs(king_file(b, opp) - f) > rr;
}

bool enemy_king_near(const Board &b, int side, int f, int row) {
  const int opp = opponent(side);
  return within_one(king_file(b, opp), king_row(b, opp), f, row);
}

// Escort of a far-advanced passer: an own pawn diagonally ahead on the
// left, else on the right, else beside it on the right.
int escort(const Board &b, int side, int f, int row, int diagonal, int beside, int beside_last) {
  const int own_pawn = side_sign(side) * PAWN;
  const int ahead = ahead_row(side, row);
  int h = 0;
  if (code_at(b, f - 1, ahead) == own_pawn) h = diagonal;
  else if (f < 7) {
    if (code_at(b, f + 1, ahead) == own_pawn) h = diagonal;
    else if (code_at(b, f + 1, row) == own_pawn) h = beside;
  }
  if (rows_to_go(side, row) == 1 && h == beside && h != 0) h = beside_last;
  if (enemy_king_near(b, side, f, row)) h /= 2;
  return h;
}

int king_distance_term(const Board &b, int side, int f, int row) {
  const int opp = opponent(side);
  return 2 * (manhattan(king_file(b, opp), king_row(b, opp), f, row) -
              manhattan(king_file(b, side), king_row(b, side), f, row));
}

// The pawn scorer shared by the bishop and knight endings.
struct MinorEnding {
  int kind;           // the enemy piece that keeps the ending alive
  int diagonal, beside, beside_last;
  int unescorted;     // extra for an unreachable passer without escort
};

int minor_end_pawn(const MinorEnding &e, const Board &b, int side, int f, int row, const EvalNode &node,
                   int pressure) {
  const EvalTables &t = eval_tables;
  const int opp = opponent(side);
  if (piece_count(b, opp, e.kind) == 0) return endgame_pawn(b, side, f, row, pressure);
  const int rr = rows_to_go(side, row);
  const int own_pawn = side_sign(side) * PAWN;
  const int behind = side == WHITE ? row + 1 : row - 1;

  int score = pressure < 1 ? t.passer_weight[rr] + 100 : 100;
  if (e.kind == BISHOP) {
    if (pawn_count(b, side, f) > 1) score -= 30;
  } else if (code_at(b, f, behind) == own_pawn) {
    score -= 20;
  }

  int m = 0;
  if (rr < 5) {
    m = passed_scan(b, f, row, side);
    if (m != 0) score += t.passer_weight[rr];
    if (m == 16) {
      int bonus = pressure < 0 ? 32 : 16;
      if (pressure > 0) score -= 18;
      score += t.passer_weight[rr];
      if (node.material < 50) bonus += t.pawn_file_weight[f];
      if (node.material < 20) bonus += t.pawn_file_weight[f];
      score += bonus;
    }
    if (m == 0) score += pawn_support(b, f, row, side);
  }
  const bool passed = m == 16;

  const bool far = out_of_reach(b, side, f, row, rr);
  const int ahead = ahead_row(side, row);
  if (on_board(f, ahead) && king_file(b, opp) == f && king_row(b, opp) == ahead) score -= 11;

  int h = 0;
  if (passed && rr <= 2) {
    h = escort(b, side, f, row, e.diagonal, e.beside, e.beside_last);
    score += h;
  }
  if (passed) score -= 3 * chebyshev(king_file(b, side), king_row(b, side), f, row);
  if (far) {
    if (passed) score += 14 + t.passer_weight[rr] + (h == 0 ? e.unescorted : 0);
    else score += 6;
  }
  return score + king_distance_term(b, side, f, row);
}

constexpr MinorEnding BISHOP_ENDING{BISHOP, 100, 80, 120, 32};
constexpr MinorEnding KNIGHT_ENDING{KNIGHT, 200, 160, 240, 36};

}  // namespace

int passed_scan(const Board &b, int f, int row, int side) {
  const int opp = opponent(side);
  if (has_pawns(b, opp, f) && enemy_pawns_ahead(b, f, row, side) > 0) return 0;
  int n = 2;
  for (int g = f - 1; g <= f + 1; g += 2)
    if (has_pawns(b, opp, g)) n -= enemy_pawns_ahead(b, g, row, side);
  return n == 2 ? 16 : n == 1 ? 5 : 3;
}

int pawn_pressure(const Board &b, int side, int f, int row) {
  const int opp = opponent(side);
  const int own_pawn = side_sign(side) * PAWN;
  const int ahead = ahead_row(side, row);
  const int behind = side == WHITE ? row + 1 : row - 1;
  int p = 0;
  if (within_one(king_file(b, opp), king_row(b, opp), f, row)) ++p;
  if (within_one(king_file(b, side), king_row(b, side), f, row)) --p;
  for (int g = f - 1; g <= f + 1; g += 2) {
    if (code_at(b, g, ahead) == -own_pawn) ++p;
    if (code_at(b, g, behind) == own_pawn) --p;
  }
  return p;
}

int endgame_pawn(const Board &b, int side, int f, int row, int near) {
  const EvalTables &t = eval_tables;
  const int opp = opponent(side);
  const int rr = rows_to_go(side, row);
  const int ahead = ahead_row(side, row);
  const int own_pawn = side_sign(side) * PAWN;

  int score = t.passer_weight[rr] + (pawn_count(b, side, f) > 1 ? 84 : 100);
  int m = 0;
  if (rr < 5) {
    m = passed_scan(b, f, row, side);
    if (m == 5 || m == 16) score += t.passer_weight[rr];
    if (m == 16) score += (near ? 16 : 32) + t.passer_weight[rr] + t.pawn_file_weight2[f];
    else if (m == 3) score += 3;
    else if (m == 5) score += 5;
    else if (rr == 4) score += pawn_support(b, f, row, side);
  }
  const bool passed = m == 16;

  const int kf = king_file(b, side), kr = king_row(b, side);
  if (passed) {
    if (std::abs(kf - f) <= 1 && kr == ahead) score += 28;
    if (std::abs(kf - f) <= 1 && kr == ahead_row(side, ahead)) score += 28;
    score -= 2 * chebyshev(kf, kr, f, row);
  }

  const bool far = out_of_reach(b, side, f, row, rr);
  const int ekf = king_file(b, opp), ekr = king_row(b, opp);
  if (ekf == f && (side == WHITE ? ekr < row : ekr > row)) score -= ekr == ahead ? 22 : 11;

  int h = 0;
  if (passed && rr <= 2) {
    // Escorts add up in a pawn ending.
    if (code_at(b, f - 1, ahead) == own_pawn) h += 200;
    if (code_at(b, f + 1, ahead) == own_pawn) h += 200;
    if (code_at(b, f + 1, row) == own_pawn) h += 160;
    if (enemy_king_near(b, side, f, row)) h /= 2;
    score += h;
  }

  if (far) {
    score += t.pawn_file_weight2[f] + 6;
    if (passed) score += (h == 0 ? 400 : 0) + t.passer_weight[rr];
  }
  return score + king_distance_term(b, side, f, row);
}

int king_centre(const Board &b, int side, int f, int row) {
  int score = 4 * eval_tables.centre_weight[row * 8 + f];
  if (side == WHITE && row <= 5) {
    for (int g = f - 1; g <= f + 1; ++g)
      if (code_at(b, g, row + 1) == PAWN) score += 6;
  } else if (side == BLACK && row >= 2) {
    for (int g = f - 1; g <= f + 1; ++g)
      if (code_at(b, g, row - 1) == -PAWN) score += 6;
  }
  return score;
}

int pawn_ending(int side, const Board &b, const EvalNode &node) {
  // Per side: leftmost and rightmost file with a free pawn, and its row.
  int left[2] = {8, 8}, left_row[2] = {0, 0}, right[2] = {-1, -1}, right_row[2] = {0, 0};
  int score = 0, seen = 0;
  for (int i = 0; i < 64 && seen < node.material; ++i) {
    const int c = b.sq[i];
    if (kind_of(c) != PAWN) continue;
    ++seen;
    const int f = i % 8, row = i / 8;
    const int pside = c > 0 ? WHITE : BLACK;
    const int opp = opponent(pside);
    bool near = within_one(king_file(b, opp), king_row(b, opp), f, row);
    if (pside == WHITE && row >= 2 && (code_at(b, f - 1, row - 1) == -PAWN || code_at(b, f + 1, row - 1) == -PAWN))
      near = true;
    if (pside == BLACK && row <= 5 && (code_at(b, f - 1, row + 1) == PAWN || code_at(b, f + 1, row + 1) == PAWN))
      near = true;
    score += for_side(pside, endgame_pawn(b, pside, f, row, near ? 1 : 0));
    if (file_free_ahead(b, f, row, pside)) {
      const int k = pside - 1;
      if (f < left[k]) { left[k] = f; left_row[k] = row; }
      if (f > right[k]) { right[k] = f; right_row[k] = row; }
    }
  }

  score += king_centre(b, WHITE, king_file(b, WHITE), king_row(b, WHITE)) -
           king_centre(b, BLACK, king_file(b, BLACK), king_row(b, BLACK));

  // Passers far apart, on files the enemy cannot hold.
  for (int pside = WHITE; pside <= BLACK; ++pside) {
    const int k = pside - 1, opp = opponent(pside);
    if (right[k] < 0 || left[k] == right[k]) continue;
    auto open = [&](int g, int row) { return !has_pawns(b, opp, g) || file_free_ahead(b, g, row, pside); };
    int t = right[k] - left[k];
    if (left[k] == 0 || open(left[k] - 1, left_row[k])) ++t;
    if (open(left[k] + 1, left_row[k])) ++t;
    if (open(right[k] - 1, right_row[k])) ++t;
    if (right[k] == 7 || open(right[k] + 1, right_row[k])) ++t;
    score += for_side(pside, t * t);
  }

  check_eval_material(b, node);
  if (node.white_material == 0 && score > 0) score = 0;
  if (node.black_material == 0 && score < 0) score = 0;
  return for_side(side, score);
}

int rook_end_rook(const Board &b, int side, int f, int row) {
  const int opp = opponent(side);
  const bool own = has_pawns(b, side, f), enemy = has_pawns(b, opp, f);
  if (!own && !enemy) return 516;
  if (!own) return 510;
  if (enemy) return 494;
  if (has_pawns(b, opp, f - 1) || has_pawns(b, opp, f + 1)) return 516;
  // Behind a passed pawn.
  const int own_pawn = side_sign(side) * PAWN;
  for (int r = ahead_row(side, row); r >= 0 && r < 8; r = ahead_row(side, r))
    if (at(b, f, r) == own_pawn) return 546;
  return 516;
}

int rook_end_king(const Board &b, int side, int f, int row, const EvalNode &node) {
  const int opp = opponent(side);
  const int centre = eval_tables.centre_weight[row * 8 + f];
  int score;
  if (node.material < 21) {
    const bool outgunned = side_material(node, side) <= side_material(node, opp) && piece_count(b, opp, ROOK) > 0;
    score = (outgunned ? 8 : 4) * centre;
    if (side_material(node, opp) < 5)
      score += 3 * (6 - manhattan(king_file(b, WHITE), king_row(b, WHITE), king_file(b, BLACK), king_row(b, BLACK)));
  } else {
    score = 2 * centre;
  }
  if (row == 0 || row == 7) {
    const int next = row == 0 ? 1 : 6;
    bool boxed = true;
    for (int g = f - 1; g <= f + 1; ++g)
      if (on_board(g, next) && at(b, g, next) == 0) boxed = false;
    if (boxed) score -= 6;
  }
  return score;
}

int rook_end_pawn(const Board &b, int side, int f, int row, const EvalNode & /*node*/, int pressure) {
  const EvalTables &t = eval_tables;
  const int opp = opponent(side);
  if (piece_count(b, opp, ROOK) == 0) return endgame_pawn(b, side, f, row, pressure);
  const int rr = rows_to_go(side, row);
  const int ahead = ahead_row(side, row);

  int score = t.pawn_square[rr * 8 + f] + 100 + t.passer_weight[rr];
  if (pawn_count(b, side, f) > 1) score -= 28;

  int m = 0;
  if (rr <= 4) {
    m = passed_scan(b, f, row, side);
    if (m != 0) score += t.passer_weight[rr];
    const bool passed = m == 16;
    int bonus = m;
    if (passed) {
      bonus = pressure < 0 ? 32 : 16;
      if (pressure > 0) score -= 18;
      score += t.passer_weight[rr];
      bonus += t.pawn_file_weight[f];
    }
    score += bonus;
    if (m == 0) {
      score += pawn_support(b, f, row, side);
    } else {
      const bool far = out_of_reach(b, side, f, row, rr);
      const int in_front = code_at(b, f, ahead);
      if (in_front == -side_sign(side) * KING || in_front == -side_sign(side) * ROOK) score -= 11;

      int h = 0;
      if (passed && rr <= 2) {
        h = escort(b, side, f, row, 200, 160, 240);
        score += h;
      }
      if (passed) {
        const int kf = king_file(b, side), kr = king_row(b, side);
        if (std::abs(kf - f) <= 1 && kr == ahead) score += 16;
        if (std::abs(kf - f) <= 1 && kr == ahead_row(side, ahead)) score += 16;
        const int d = chebyshev(kf, kr, f, row);
        score -= 3 * d;
        if (rr == 1 && is_enemy(code_at(b, f, ahead), side)) {
          score -= 3 * d;
          const int own_rook = side_sign(side) * ROOK;
          if (code_at(b, f - 1, row) == own_rook || code_at(b, f + 1, row) == own_rook) score += 16;
        }
      }
      if (far) score += passed ? 14 + t.passer_weight[rr] + (h == 0 ? 20 : 0) : 6;
    }
  }

  int d = manhattan(king_file(b, opp), king_row(b, opp), f, row);
  if (within_one(king_file(b, side), king_row(b, side), f, row)) d += 6;
  return m != 0 ? score + 2 * d : score + d;
}

int rook_ending(int side, const Board &b, const EvalNode &node) {
  int score = 0;
  int rooks_on_row[2][8] = {}, rooks_on_file[2][8] = {};
  int last_white_rook_row = -1, first_black_rook_row = 8;
  for (int row = 0; row < 8; ++row) {
    for (int f = 0; f < 8; ++f) {
      const int c = at(b, f, row);
      if (c == 0 || kind_of(c) > KING) continue;
      const int pside = c > 0 ? WHITE : BLACK;
      int v = 0;
      switch (kind_of(c)) {
        case PAWN: v = rook_end_pawn(b, pside, f, row, node, pawn_pressure(b, pside, f, row)); break;
        case ROOK:
          v = rook_end_rook(b, pside, f, row);
          ++rooks_on_row[pside - 1][row];
          ++rooks_on_file[pside - 1][f];
          if (pside == WHITE) last_white_rook_row = row;
          else if (row < first_black_rook_row) first_black_rook_row = row;
          break;
        case KING: v = rook_end_king(b, pside, f, row, node); break;
        default: break;
      }
      score += for_side(pside, v);
    }
  }
  for (int i = 0; i < 8; ++i) {
    if (rooks_on_row[0][i] >= 2) score += 12;
    if (rooks_on_row[1][i] >= 2) score -= 12;
    if (rooks_on_file[0][i] >= 2) score += 12;
    if (rooks_on_file[1][i] >= 2) score -= 12;
  }
  int white_pawns = 0, black_pawns = 0;
  for (int f = 0; f < 8; ++f) {
    white_pawns += pawn_count(b, WHITE, f);
    black_pawns += pawn_count(b, BLACK, f);
  }
  if (white_pawns == 0) score -= 12;
  if (black_pawns == 0) score += 12;

  if (piece_count(b, BLACK, ROOK) == 0) {
    const int bkr = king_row(b, BLACK);
    score += (bkr <= 5 && bkr < last_white_rook_row) ? 58 : 50;
  }
  if (piece_count(b, WHITE, ROOK) == 0) {
    const int wkr = king_row(b, WHITE);
    score -= (wkr >= 2 && first_black_rook_row < wkr) ? 58 : 50;
  }

  check_eval_material(b, node);
  if (node.white_material == 0) score -= 10000;
  if (node.black_material == 0) score += 10000;
  return for_side(side, score);
}

int bishop_end_bishop(int f, int row, const EvalNode &node) {
  return 2 * eval_tables.centre_weight[row * 8 + f] + 380 - node.material;
}

int bishop_end_pawn(const Board &b, int side, int f, int row, const EvalNode &node, int pressure) {
  return minor_end_pawn(BISHOP_ENDING, b, side, f, row, node, pressure);
}

int knight_end_pawn(const Board &b, int side, int f, int row, const EvalNode &node, int pressure) {
  return minor_end_pawn(KNIGHT_ENDING, b, side, f, row, node, pressure);
}

int knight_end_knight(const Board &b, int side, int f, int row, const EvalNode &node) {
  const int opp = opponent(side);
  const int rr = rows_to_go(side, row);
  return eval_tables.knight_square[rr * 8 + f] + 260 + node.material +
         4 * (5 - manhattan(king_file(b, opp), king_row(b, opp), f, row));
}

int bishop_ending(int side, const Board &b, const EvalNode &node) {
  if (node.material == 3 && (piece_count(b, WHITE, BISHOP) == 1 || piece_count(b, BLACK, BISHOP) == 1)) return 0;
  int score = 0;
  int balance[2] = {0, 0};
  bool dark_bishop[2] = {false, false};
  int pawns[2] = {0, 0};
  for (int row = 0; row < 8; ++row) {
    for (int f = 0; f < 8; ++f) {
      const int c = at(b, f, row);
      if (c == 0 || kind_of(c) > KING) continue;
      const int pside = c > 0 ? WHITE : BLACK;
      const bool light = (row + f) % 2 == 0;
      int v = 0;
      switch (kind_of(c)) {
        case PAWN:
          v = bishop_end_pawn(b, pside, f, row, node, pawn_pressure(b, pside, f, row));
          balance[pside - 1] += light ? 1 : -1;
          ++pawns[pside - 1];
          break;
        case BISHOP:
          v = bishop_end_bishop(f, row, node);
          if (!light) dark_bishop[pside - 1] = true;
          break;
        case KING: v = king_score(b, pside, f, row, node); break;
        default: break;
      }
      score += for_side(pside, v);
    }
  }
  if (pawns[0] == 0) score -= 22;
  if (pawns[1] == 0) score += 22;

  for (int pside = WHITE; pside <= BLACK; ++pside) {
    const int k = pside - 1;
    int v = 0;
    if (piece_count(b, pside, BISHOP) == 1) v = dark_bishop[k] ? 4 * balance[k] : -4 * balance[k];
    else if (dark_bishop[k]) v = 32;
    score += for_side(pside, v);
  }

  check_eval_material(b, node);
  const int wm = node.white_material, bm = node.black_material;
  const int wb = piece_count(b, WHITE, BISHOP), bb = piece_count(b, BLACK, BISHOP);
  if ((wm == 0 || (wm == 3 && wb == 1)) && score > 0) score = 0;
  if ((bm == 0 || (bm == 3 && bb == 1)) && score < 0) score = 0;
  if (wm == 0 && (bm % 2 == 0 || bb >= 2)) score -= 10000;
  if (bm == 0 && (wm % 2 == 0 || wb >= 2)) score += 10000;
  return for_side(side, score);
}

int knight_ending(int side, const Board &b, const EvalNode &node) {
  const int total = node.material;
  const int wn = piece_count(b, WHITE, KNIGHT), bn = piece_count(b, BLACK, KNIGHT);
  if (total == 3 || total == 0 || (total == 6 && wn == 1 && bn == 1)) return 0;
  int score = 0;
  int pawns[2] = {0, 0};
  for (int row = 0; row < 8; ++row) {
    for (int f = 0; f < 8; ++f) {
      const int c = at(b, f, row);
      if (c == 0 || kind_of(c) > KING) continue;
      const int pside = c > 0 ? WHITE : BLACK;
      int v = 0;
      switch (kind_of(c)) {
        case PAWN:
          v = knight_end_pawn(b, pside, f, row, node, pawn_pressure(b, pside, f, row));
          ++pawns[pside - 1];
          break;
        case KNIGHT: v = knight_end_knight(b, pside, f, row, node); break;
        case KING: v = king_score(b, pside, f, row, node); break;
        default: break;
      }
      score += for_side(pside, v);
    }
  }
  if (pawns[0] == 0) score -= 24;
  if (pawns[1] == 0) score += 24;

  check_eval_material(b, node);
  const int wm = node.white_material, bm = node.black_material;
  if ((wm == 0 || (wm == 3 && wn == 1)) && score > 0) score = 0;
  if ((bm == 0 || (bm == 3 && bn == 1)) && score < 0) score = 0;
  if (bm == 0) score += 10000;
  else if (wm == 0) score -= 10000;
  return for_side(side, score);
}
