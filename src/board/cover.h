// Cover maps: the squares one piece covers from its square (move entry and
// the PGN importer test moves with them), and the danger map of a position.
#pragma once
#include <array>
#include <cstdint>

#include "board/board.h"

// Marks of a cover map (64 words, indexed like the Board's squares).
constexpr int COVER_MOVE = 1;    // the piece may go there: empty, or an enemy piece
constexpr int COVER_GUARD = 2;   // covered but not enterable (own piece; a pawn's empty diagonal)

// Each routine marks only the squares it covers and leaves the rest of the
// map as it was; `side` is the piece's colour (1 White, 2 Black).
void cover_pawn(int side, int file, int row, const Board &b, std::int32_t map[64]);
void cover_rook(int side, int file, int row, const Board &b, std::int32_t map[64]);
void cover_knight(int side, int file, int row, const Board &b, std::int32_t map[64]);
void cover_bishop(int side, int file, int row, const Board &b, std::int32_t map[64]);
void cover_queen(int side, int file, int row, const Board &b, std::int32_t map[64]);
void cover_king(int side, int file, int row, const Board &b, std::int32_t map[64]);
// The routine of the piece with signed code `piece`; nothing for 0.
void cover_piece(int piece, int file, int row, const Board &b, std::int32_t map[64]);

using DangerMap = std::array<std::int32_t, 64>;
// For every square: the pieces of `side` that cover it and could legally go
// there, minus those of the other side. Pawns count their diagonals only.
DangerMap danger_map(int side, const Board &b);
