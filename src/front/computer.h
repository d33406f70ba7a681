// The computer's move ("comp", hints and automatic play).
#pragma once
#include "board/board.h"
#include "front/state.h"

struct SearchResult;

void comp_command(FrontState &fs);
// 1 when the search reached depth 5 and both the static value of the board
// for the searching side and the chosen move's score are bad enough.
int should_resign(const SearchResult &result, const Board &board, int side, const CastleRights &castle);
