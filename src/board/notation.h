// Moves as text: the console's fixed-width form, the coordinate form of the
// xboard protocol and the search lines, and standard algebraic notation for
// the EPD runner and the prompt.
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
// The same with the promotion piece's small letter after it: "e7e8n".
std::string coordinate_text(const MoveRec &m);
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

// A text in standard algebraic notation read against a position: castling,
// or the moves of the side to move that it names.
struct SanReading {
  int castle = 0;               // 1 king side, 2 queen side: the text asks to castle
  int legal = 0;                // legal moves the text names
  MoveRec move{};               // the one legal move named; when none is legal, a named
                                // move that leaves the own king attacked; from_file -1: none
  bool piece_missing = false;   // a promotion written without its piece (e8): ask for it
};
// Reads SAN (Nf3, exd5, ed5, Nbd2, R1e2, Qh4e1, e8=Q, e8Q, O-O, 0-0-0, with
// any trailing + # ! ?) for `side` on `b`, whose last move `previous` (or
// null) tells en passant; names are matched as same_move matches them, "x"
// being optional. False when the text is no SAN at all.
bool read_san(const char *text, const Board &b, int side, const MoveRec *previous, SanReading &reading);
