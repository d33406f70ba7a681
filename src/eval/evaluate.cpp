// The evaluation driver: chooses between the general evaluation and the
// endgame evaluators, walks the board once and adds the board-wide terms.
#include "eval/evaluate.h"

#include <cstdio>
#include <cstdlib>

#include "eval/endgames.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "eval/probe.h"
#include "eval/steps.h"
#include "eval/tables.h"
#include "search/ply.h"

EvalWork eval_work;

namespace {

// Counts every square of the ray up to and including the first occupied one.
inline void count_ray(const Board &b, int *counts, int from, int dir) {
  const std::uint8_t *ray = square_steps.ray[from][dir];
  for (int k = 0, n = square_steps.ray_length[from][dir]; k < n; ++k) {
    counts[ray[k]] += 1;
    if (b.sq[ray[k]] != 0) return;
  }
}

inline void count_rays(const Board &b, int *counts, int from, int first_dir) {
  for (int d = first_dir; d < first_dir + 4; ++d) count_ray(b, counts, from, d);
}

inline void count_steps(int *counts, const std::uint8_t *targets, int n) {
  for (int k = 0; k < n; ++k) counts[targets[k]] += 1;
}

bool hopeless(const Board &b, int side, int side_mat) {
  return side_mat == 0 ||
         (side_mat == 3 && (piece_count(b, side, KNIGHT) == 1 || piece_count(b, side, BISHOP) == 1));
}

bool valid_file(int f) { return f >= 0 && f < 8; }

}  // namespace

void clear_attack_counts() {
  for (int i = 0; i < 64; ++i) {
    eval_work.white_attacks[i] = 0;
    eval_work.black_attacks[i] = 0;
  }
}

void reset_rear_pawn_rows() {
  for (int f = 0; f < 8; ++f) {
    eval_work.rear_pawn_row[0][f] = -1;
    eval_work.rear_pawn_row[1][f] = 8;
  }
}

void check_eval_material(const Board &board, const EvalNode &node) {
  int sum = node.white_material + node.black_material;
  if (sum == node.material) return;
  std::printf("PTS DON'T ADD UP IN DEFSC! (%d vs %d)\n", sum, node.material);
  print_board(board);
  std::fflush(stdout);
  std::exit(0);
}

int insufficient_material(const Board &board, int total) {
  if (total == 0) return 1;
  if (total != 3) return 0;
  for (int side = WHITE; side <= BLACK; ++side)
    if (piece_count(board, side, KNIGHT) == 1 || piece_count(board, side, BISHOP) == 1) return 1;
  return 0;
}

int endgame_class(const Board &board) {
  auto either = [&](int kind) {
    return piece_count(board, WHITE, kind) > 0 || piece_count(board, BLACK, kind) > 0;
  };
  if (either(QUEEN)) return 1;
  int k = 0;
  if (either(KNIGHT)) k = 1;
  if (either(BISHOP)) {
    if (k == 1) return 1;
    k = 2;
  }
  if (either(ROOK)) return k == 0 ? 2 : 1;
  return k == 1 ? 3 : k == 2 ? 4 : 0;
}

int mating_force(const Board &board, int white_material, int black_material) {
  auto can_mate = [&](int side) {
    return piece_count(board, side, ROOK) > 0 || piece_count(board, side, QUEEN) > 0 ||
           piece_count(board, side, BISHOP) > 1;
  };
  if (white_material == 0 && black_material == 0) return 0;
  if (white_material == 0) return can_mate(BLACK) ? -1 : 0;
  if (black_material == 0) return can_mate(WHITE) ? 1 : 0;
  return 0;
}

void eval_attacks(const Board &board) {
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 8; ++i) {
      eval_work.heavy_on_file[s][i] = 0;
      eval_work.heavy_on_row[s][i] = 0;
    }
  for (int i = 0; i < 64; ++i) {
    const int c = board.sq[i];
    if (c == 0) continue;
    const int f = i % 8, row = i / 8;
    const int side = c > 0 ? WHITE : BLACK;
    int *counts = side == WHITE ? eval_work.white_attacks : eval_work.black_attacks;
    switch (kind_of(c)) {
      case PAWN:
        if (side == WHITE) {
          if (row > 0) {
            if (f > 0) counts[i - 9] += 1;
            if (f < 7) counts[i - 7] += 1;
          }
          eval_work.rear_pawn_row[0][f] = row;  // the walk ends on the rearmost
        } else {
          if (row < 7) {
            if (f > 0) counts[i + 7] += 1;
            if (f < 7) counts[i + 9] += 1;
          }
          if (row < eval_work.rear_pawn_row[1][f]) eval_work.rear_pawn_row[1][f] = row;
        }
        break;
      case KNIGHT: count_steps(counts, square_steps.knight[i], square_steps.knight_count[i]); break;
      case KING: count_steps(counts, square_steps.king[i], square_steps.king_count[i]); break;
      case ROOK:
      case QUEEN:
        count_rays(board, counts, i, 0);
        eval_work.heavy_on_file[side - 1][f] += 1;
        eval_work.heavy_on_row[side - 1][row] += 1;
        if (kind_of(c) == QUEEN) count_rays(board, counts, i, 4);
        break;
      case BISHOP: count_rays(board, counts, i, 4); break;
      default: break;
    }
  }
}

int attack_term(int code, int w, int b, int square) {
  const int diff = w - b;
  if (code == 0) return eval_tables.centre_weight[square] * diff;
  if (kind_of(code) > KING) return 0;
  const bool white = code > 0;
  const bool outnumbered = white ? diff < 0 : diff > 0;
  const bool hanging = white ? (w == 0 && b > 0) : (w > 0 && b == 0);
  // Cost of being outnumbered, and the extra when nothing defends.
  static constexpr int COST[7][2] = {{0, 0}, {12, 0}, {20, 40}, {10, 25}, {10, 25}, {30, 60}, {0, 0}};
  static constexpr int DIFF_WEIGHT[7] = {0, 2, 0, 1, 1, 0, 0};
  const int kind = kind_of(code);
  int cost = 0;
  if (outnumbered) cost = COST[kind][0] + (hanging ? COST[kind][1] : 0);
  return DIFF_WEIGHT[kind] * diff + (white ? -cost : cost);
}

int bishop_colour_term(int bishops, bool dark_bishop, int balance) {
  // A lone bishop wants its pawns on the other colour; two want both colours.
  if (bishops == 1) return dark_bishop ? 2 * balance : -2 * balance;
  return dark_bishop ? 18 : 0;
}

int castle_terms(const Board &board, const EvalNode &node) {
  const int total = node.material;
  // side's part, White-positive for White and Black-positive for Black.
  auto part = [&](int side) {
    const int home = side == WHITE ? 7 : 0;
    const int rook = side_sign(side) * ROOK;
    const int kf = king_file(board, side);
    bool bad = false;
    if (king_row(board, side) == home) {
      bad = (total > 64 && kf >= 3 && kf <= 5) ||
            ((kf == 1 || kf == 2) && (at(board, 0, home) == rook || at(board, 1, home) == rook)) ||
            ((kf == 5 || kf == 6) && (at(board, 6, home) == rook || at(board, 7, home) == rook));
    }
    if (!bad) return 12;
    int rights = node.castle.flag[2 * (side - 1)] + node.castle.flag[2 * (side - 1) + 1];
    return rights >= 2 ? 0 : rights == 1 ? -7 : -16;
  };
  int score = part(WHITE) - part(BLACK);
  if (total > 50) {
    if (pawn_count(board, WHITE, 3) > 0 || pawn_count(board, WHITE, 4) > 0) score += 3;
    else score -= 6;
    if (pawn_count(board, BLACK, 3) > 0 || pawn_count(board, BLACK, 4) > 0) score -= 3;
    else score += 6;
  }
  return score;
}

int defsc(int side, const Board &board, const EvalNode &node) {
  const int total = node.material;

  if (total <= 6 && insufficient_material(board, total)) return 0;
  if (total <= 30) {
    if (total == 0) return 0;
    switch (endgame_class(board)) {
      case 0: return pawn_ending(side, board, node);
      case 2: return rook_ending(side, board, node);
      case 4: return bishop_ending(side, board, node);
      case 3: return knight_ending(side, board, node);
      default: break;
    }
  }

  reset_rear_pawn_rows();
  eval_attacks(board);

  int s = 0;
  int white_pawns = 0, black_pawns = 0;
  int white_balance = 0, black_balance = 0;  // light-square pawns minus dark
  bool white_dark_bishop = false, black_dark_bishop = false;
  int white_seventh = 0, black_second = 0;
  int wk_file = -1, wk_row = -1, bk_file = -1, bk_row = -1;

  for (int row = 0; row < 8; ++row) {
    for (int f = 0; f < 8; ++f) {
      const int i = row * 8 + f;
      const int w = eval_work.white_attacks[i];
      const int b = eval_work.black_attacks[i];
      eval_work.white_attacks[i] = 0;
      eval_work.black_attacks[i] = 0;
      const int c = board.sq[i];
      const bool light = (row + f) % 2 == 0;
      s += attack_term(c, w, b, i);
      switch (c) {
        case PAWN:
          s += pawn_score(board, WHITE, f, row, node, w, b);
          ++white_pawns;
          white_balance += light ? 1 : -1;
          break;
        case -PAWN:
          s -= pawn_score(board, BLACK, f, row, node, b, w);
          ++black_pawns;
          black_balance += light ? 1 : -1;
          break;
        case ROOK:
          s += rook_score(board, WHITE, f, row, total);
          if (row == 1) ++white_seventh;
          break;
        case -ROOK:
          s -= rook_score(board, BLACK, f, row, total);
          if (row == 6) ++black_second;
          break;
        case KNIGHT: s += knight_score(board, WHITE, f, row, node); break;
        case -KNIGHT: s -= knight_score(board, BLACK, f, row, node); break;
        case BISHOP:
          s += bishop_score(board, WHITE, f, row, node);
          if (!light) white_dark_bishop = true;
          break;
        case -BISHOP:
          s -= bishop_score(board, BLACK, f, row, node);
          if (!light) black_dark_bishop = true;
          break;
        case QUEEN:
          s += queen_score(board, WHITE, f, row, node);
          if (row == 1) ++white_seventh;
          break;
        case -QUEEN:
          s -= queen_score(board, BLACK, f, row, node);
          if (row == 6) ++black_second;
          break;
        case KING:
          s += king_score(board, WHITE, f, row, node);
          wk_file = f;
          wk_row = row;
          break;
        case -KING:
          s -= king_score(board, BLACK, f, row, node);
          bk_file = f;
          bk_row = row;
          break;
        default: break;
      }
    }
  }

  // Doubled rooks and queens on a file.
  for (int f = 0; f < 8; ++f) {
    const int wh = eval_work.heavy_on_file[0][f], bh = eval_work.heavy_on_file[1][f];
    if (wh > 1) s += bh == 0 ? 17 : 12;
    if (bh > 1) s -= wh == 0 ? 17 : 12;
  }

  if (white_pawns == 0) s -= 12;
  if (black_pawns == 0) s += 12;

  // Enemy rooks and queens on a king's file.
  if (valid_file(wk_file)) {
    const int n = eval_work.heavy_on_file[1][wk_file];
    if (n >= 1) s -= n >= 2 ? 40 : 10;
  }
  if (valid_file(bk_file)) {
    const int n = eval_work.heavy_on_file[0][bk_file];
    if (n >= 1) s += n >= 2 ? 40 : 10;
  }

  s += bishop_colour_term(piece_count(board, WHITE, BISHOP), white_dark_bishop, white_balance);
  s -= bishop_colour_term(piece_count(board, BLACK, BISHOP), black_dark_bishop, black_balance);

  check_eval_material(board, node);

  // Trading down while ahead pays.
  if (node.white_material > node.black_material) s += 78 - total;
  else if (node.black_material > node.white_material) s -= 78 - total;

  if (white_seventh >= 2) s += bk_row == 0 ? 20 : 10;
  if (black_second >= 2) s -= wk_row == 7 ? 20 : 10;

  s += castle_terms(board, node);

  if (hopeless(board, WHITE, node.white_material) && s > 0) s = 0;
  if (hopeless(board, BLACK, node.black_material) && s < 0) s = 0;

  s += 10000 * mating_force(board, node.white_material, node.black_material);
  return side == BLACK ? -s : s;
}

int defsc(int side, const Board &board, const PlyState &ps) {
  EvalNode node;
  node.castle = ps.castle;
  node.material = ps.material;
  node.white_material = ps.white_material;
  node.black_material = ps.black_material;
  return defsc(side, board, node);
}
