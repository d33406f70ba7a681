// The evaluation tables: stored piece-square data and the start-up pass
// that computes the weights and scales the piece-square tables.
#include "eval/tables.h"

#include <algorithm>
#include <iterator>

#include "eval/steps.h"

EvalTables eval_tables;

namespace {

// Piece-square tables as stored, from White's point of view, rank 8 first.
constexpr int STORED_PAWN[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,   // 8
    11, 10, 9,  8,  8,  9,  10, 11,  // 7
    9,  8,  7,  8,  8,  7,  8,  9,   // 6
    6,  5,  6,  8,  8,  6,  5,  6,   // 5
    2,  3,  5,  7,  7,  5,  3,  2,   // 4
    3,  2,  1,  4,  3,  1,  2,  3,   // 3
    0,  0,  0,  -6, -8, 0,  0,  0,   // 2
    0,  0,  0,  0,  0,  0,  0,  0,   // 1
};
constexpr int STORED_ROOK[64] = {
    4,  4,  4, 4, 4, 4, 4,  4,   // 8
    8,  8,  8, 8, 8, 8, 8,  8,   // 7
    3,  3,  3, 3, 3, 3, 3,  3,   // 6
    0,  2,  2, 3, 3, 2, 2,  0,   // 5
    0,  1,  2, 3, 3, 2, 1,  0,   // 4
    0,  1,  2, 3, 3, 2, 1,  0,   // 3
    0,  1,  2, 3, 3, 2, 1,  0,   // 2
    -4, -1, 0, 0, 0, 0, -1, -4,  // 1
};
constexpr int STORED_KNIGHT[64] = {
    -3, -2, -1, 0,  0,  -1, -2, -3,  // 8
    0,  3,  5,  6,  6,  5,  3,  0,   // 7
    3,  5,  6,  7,  7,  6,  5,  3,   // 6
    3,  6,  7,  8,  8,  7,  6,  3,   // 5
    3,  6,  8,  8,  8,  8,  6,  3,   // 4
    3,  4,  5,  7,  7,  5,  4,  3,   // 3
    -1, 2,  4,  5,  5,  4,  2,  -1,  // 2
    -4, -3, -2, -1, -1, -2, -3, -4,  // 1
};
constexpr int STORED_BISHOP[64] = {
    1,  0,  0,  0,  0,  0,  0,  1,   // 8
    1,  3,  2,  1,  1,  2,  3,  1,   // 7
    0,  3,  4,  2,  2,  4,  3,  0,   // 6
    1,  2,  2,  4,  4,  2,  2,  1,   // 5
    1,  1,  3,  4,  4,  3,  1,  1,   // 4
    0,  2,  4,  4,  4,  4,  2,  0,   // 3
    1,  4,  2,  1,  1,  2,  4,  1,   // 2
    -5, -6, -7, -8, -8, -7, -6, -5,  // 1
};
constexpr int STORED_QUEEN[64] = {
    7, 7, 7, 7, 7, 7, 7, 7,  // 8
    8, 8, 8, 8, 8, 8, 8, 8,  // 7
    2, 4, 5, 6, 6, 5, 4, 2,  // 6
    1, 2, 3, 4, 4, 3, 2, 1,  // 5
    0, 1, 2, 3, 3, 2, 1, 0,  // 4
    0, 0, 1, 2, 2, 1, 0, 0,  // 3
    0, 1, 2, 3, 3, 2, 1, 0,  // 2
    0, 1, 2, 3, 3, 2, 1, 0,  // 1
};
// Pawn, rook, knight, bishop, queen: entry = (stored + addend) * multiplier.
constexpr int SQUARE_ADDEND[5] = {0, -1, -2, -1, -2};
constexpr int SQUARE_MULTIPLIER[5] = {2, 2, 2, 2, 2};

constexpr int PASSER_WEIGHT[8] = {100, 50, 20, 8, 4, 0, 0, 0};
constexpr int PIECE_VALUE[7] = {0, 1, 5, 3, 3, 9, 1000};
constexpr int PAWN_FILE_WEIGHT[8] = {6, 3, 0, -2, -2, 0, 3, 6};

int centre_of(int row, int file) {
  int w = 0;
  if (file == 3 || file == 4) ++w;
  if (row == 3 || row == 4) ++w;
  if (file >= 2 && file <= 5) ++w;
  if (row >= 2 && row <= 5) ++w;
  if (file == 0 || file == 7) --w;
  if (row == 0 || row == 7) --w;
  return w;
}

}  // namespace

void init_eval_tables() {
  EvalTables &t = eval_tables;
  std::fill(std::begin(t.centre_weight), std::end(t.centre_weight), 0);
  std::fill(std::begin(t.edge_weight), std::end(t.edge_weight), 0);
  std::copy(std::begin(PASSER_WEIGHT), std::end(PASSER_WEIGHT), t.passer_weight);

  for (int r = 0; r < 8; ++r) {
    t.passer_weight_contested[r] = 2 * t.passer_weight[r] / 3;
    for (int f = 0; f < 8; ++f) {
      int sq = r * 8 + f;
      t.centre_weight[sq] = centre_of(r, f);
      // Ranks weigh twice what files weigh.
      int e = ((r == 0 || r == 7) ? 2 : 0) + ((f == 0 || f == 7) ? 1 : 0);
      t.edge_weight[sq] = 2 * (e - t.centre_weight[sq]);
    }
  }

  for (int i = 0; i < 8; ++i) t.early_queen_weight[i] = 2 * i * (7 - i);

  for (int k = 0; k < 7; ++k) t.piece_value[k] = PIECE_VALUE[k];
  for (int k = 0; k < 6; ++k) {
    t.piece_value10[k] = 10 * t.piece_value[k];
    t.piece_value100[k] = 100 * t.piece_value[k];
  }
  t.piece_value10[6] = 0;
  t.piece_value100[6] = 0;

  for (int f = 0; f < 8; ++f) {
    t.pawn_file_weight[f] = PAWN_FILE_WEIGHT[f];
    t.pawn_file_weight2[f] = 2 * PAWN_FILE_WEIGHT[f];
  }

  for (int sq = 0; sq < 64; ++sq) {
    auto sum = [&](const std::uint8_t *targets, int n) {
      int total = 0;
      for (int k = 0; k < n; ++k) total += t.centre_weight[targets[k]];
      return total;
    };
    t.centre_knight[sq] = sum(square_steps.knight[sq], square_steps.knight_count[sq]);
    t.centre_king[sq] = sum(square_steps.king[sq], square_steps.king_count[sq]);
    const int f = sq % 8, r = sq / 8;
    t.centre_pawn[0][sq] = r == 0 ? 0 : (f > 0 ? t.centre_weight[sq - 9] : 0) + (f < 7 ? t.centre_weight[sq - 7] : 0);
    t.centre_pawn[1][sq] = r == 7 ? 0 : (f > 0 ? t.centre_weight[sq + 7] : 0) + (f < 7 ? t.centre_weight[sq + 9] : 0);
    for (int d = 0; d < 8; ++d) {
      int total = 0;
      for (int k = 0; k < 7; ++k) {
        if (k < square_steps.ray_length[sq][d]) total += t.centre_weight[square_steps.ray[sq][d][k]];
        t.centre_ray[sq][d][k] = static_cast<std::int8_t>(total);
      }
    }
  }

  // Scaled from the stored data each time, so a second call cannot scale twice.
  std::copy(std::begin(SQUARE_ADDEND), std::end(SQUARE_ADDEND), t.square_addend);
  std::copy(std::begin(SQUARE_MULTIPLIER), std::end(SQUARE_MULTIPLIER), t.square_multiplier);
  const int *stored[5] = {STORED_PAWN, STORED_ROOK, STORED_KNIGHT, STORED_BISHOP, STORED_QUEEN};
  int *scaled[5] = {t.pawn_square, t.rook_square, t.knight_square, t.bishop_square, t.queen_square};
  for (int k = 0; k < 5; ++k)
    for (int sq = 0; sq < 64; ++sq)
      scaled[k][sq] = (stored[k][sq] + t.square_addend[k]) * t.square_multiplier[k];
}
