// Test positions for the evaluation tests: a Board from a FEN placement
// with every counter current, and the matching material of a node.
#pragma once
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "eval/evaluate.h"
#include "eval/tables.h"

inline Board placement(const char *text) {
  std::int32_t squares[64] = {};
  int row = 0, file = 0;
  for (const char *p = text; *p && *p != ' '; ++p) {
    char c = *p;
    if (c == '/') { ++row; file = 0; continue; }
    if (c >= '1' && c <= '8') { file += c - '0'; continue; }
    const char *kinds = " prnbqk";
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const char *k = std::strchr(kinds, lower);
    if (k && *k != ' ' && row < 8 && file < 8) {
      int kind = static_cast<int>(k - kinds);
      squares[row * 8 + file] = (c >= 'A' && c <= 'Z') ? kind : -kind;
    }
    ++file;
  }
  Board b{};
  board_from_squares(b, squares);
  count_pawn_files(b);
  return b;
}

inline EvalNode node_of(const Board &b, CastleRights castle = {}) {
  EvalNode n;
  n.castle = castle;
  n.white_material = material(WHITE, b);
  n.black_material = material(BLACK, b);
  n.material = n.white_material + n.black_material;
  return n;
}

inline constexpr const char *START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

inline int sq(const char *name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }
