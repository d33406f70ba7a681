// The computer's move ("comp", hints and automatic play).
#pragma once
#include "board/board.h"
#include "front/state.h"

struct PlyState;

void comp_command(FrontState &fs);
// 1 when the search reached depth 5 and both the static value of the board
// for the root's side and the chosen move's score are bad enough.
int should_resign(int score, const Board &board, PlyState &root);
