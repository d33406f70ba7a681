// Move entry: castling words, the en-passant command and typed moves.
#pragma once
#include "front/state.h"

// kind 1 king side, 2 queen side, for the side to move.
void castle_entry(FrontState &fs, int kind);
void ep_entry(FrontState &fs);
// A line that matched no command: a move in coordinate form.
void move_entry(FrontState &fs, const char *line);
