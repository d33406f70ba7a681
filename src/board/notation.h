// Moves as text: the console's fixed-width form, the coordinate form of the
// xboard protocol and the search lines, and standard algebraic notation for
// the EPD runner.
#pragma once
#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/moves.h"

// A square's name: "e4".
std::string square_name(int file, int row);
// A move's two squares as the coordinate form writes them: "e2e4", without
// a promotion letter or marks.
std::string move_squares(const MoveRec &m);
// The kind a promotion letter names (Q, R, B or N, in either case); 0 for
// any other character.
int promotion_kind(int letter);

// E2 - E4, E4 x D5, PxD8(N), "0-0    "; nothing for null.
void printmove(const MoveRec *m);
// e2e4, e7e8q, e1g1, with "#" for a mating score or "+" for a check mark; nothing for null.
void print_coord(const MoveRec *m);
// 1 when the algebraic text names the move in the position `before` it;
// 0 for a null move or text. Trailing check and annotation marks are ignored.
int same_move(const MoveRec *m, const char *text, const Board &before);
// The move in algebraic form: kind 1..6 of the moving piece for the short
// form (with the file or rank another piece of that kind needs, when
// `before`, the position before the move, is given), -1 for the long form (e2e4).
std::string san_text(const MoveRec &m, int kind, const Board *before);
// Writes san_text to the file.
void write_san(std::FILE *out, const MoveRec &m, int kind, const Board *before);
