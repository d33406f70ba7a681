// Move entry: castling words, the en-passant command and typed moves, with
// the error messages and the check announcement the computer's move shares.
#pragma once
#include "board/board.h"
#include "front/state.h"

// Codes of print_move_error.
constexpr int ILLEGAL_MOVE = 1;
constexpr int UNKNOWN_COMMAND = 2;
constexpr int LEAVES_IN_CHECK = 3;
constexpr int NO_EN_PASSANT = 4;

// Prints the message of codes 1..4; nothing for any other code.
void print_move_error(int code);
// Asks for the promotion piece and returns its signed code for `side`.
int quap(int side);
// Announces check or checkmate of `side` on `b` (en-passant target of the
// last move, or -1, -1); returns 1 at checkmate, else 0.
int announce_check(int side, Board &b, int ep_file, int ep_row);
// Announces a third repetition found by check_repetition; computer_moved
// picks the console wording (a draw, or the opponent's right to claim one).
void announce_repetition(int computer_moved);

// kind 1 king side, 2 queen side, for the side to move.
void castle_entry(FrontState &fs, int kind);
void ep_entry(FrontState &fs);
// A line that matched no command: a move in coordinate form or, outside
// xboard mode, in standard algebraic notation (Nf3, exd5, O-O, e8=Q); a
// SAN text that names several legal moves prints "    Ambiguous Move!".
void move_entry(FrontState &fs, const char *line);
