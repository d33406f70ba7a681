// Constant tables of the evaluation and of move ordering: piece values,
// square weights and piece-square tables, filled once at start-up.
#pragma once
#include <cstdint>

// Every 64-entry table is in board order (row * 8 + file, row 0 = rank 8)
// and, for the piece-square tables, from White's point of view: a black
// piece reads it at row 7 - row.
struct EvalTables {
  int piece_value[7];     // material points by kind; the king 1000
  int piece_value10[7];   // ten times, the king 0
  int piece_value100[7];  // a hundred times, the king 0
  int centre_weight[64];  // -2 in the corners .. 4 on d4/e4/d5/e5
  int edge_weight[64];    // the king's liking for edges and corners
  int passer_weight[8];   // by rows still to go to promotion
  int passer_weight_contested[8];
  int early_queen_weight[8];
  int pawn_file_weight[8];
  int pawn_file_weight2[8];
  int pawn_square[64];
  int rook_square[64];
  int knight_square[64];
  int bishop_square[64];
  int queen_square[64];
  int square_addend[5];      // pawn, rook, knight, bishop, queen
  int square_multiplier[5];
  // centre_weight summed over the squares a man attacks, so that the attack
  // counts' centre term needs no pass over the board: a knight's or king's
  // steps, a pawn's two captures ([0] White, [1] Black), and each ray of
  // square_steps up to and including its step k.
  int centre_knight[64];
  int centre_king[64];
  int centre_pawn[2][64];
  std::int8_t centre_ray[64][8][7];
};

// Read-only for everyone once init_eval_tables has run.
extern EvalTables eval_tables;

// Fills the computed tables and scales the piece-square tables.
void init_eval_tables();
