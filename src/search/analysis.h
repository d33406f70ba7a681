// The analysis tools' search of one position (EPD suites, the book
// self-test, annotation): the root record filled from the position and think
// run in analysis mode with a minimum depth of 1.
#pragma once
#include "board/board.h"
#include "board/moves.h"

struct AnalysisRoot {
  int side = WHITE;                    // to move
  CastleRights castle;
  const MoveRec *last_move = nullptr;  // the move that led here, or null (no en passant at the root)
  int skill = 12;
  int quiet_depth = 1;
  int time_limit = 0;                  // tenths of a second; 0 = no limit
};

// Fills ply 0 (empty repetition lists), recounts the pieces, runs think with
// post 1 and returns its move; the root's lists are emptied again afterwards.
MoveRec think_in_analysis(Board &board, const AnalysisRoot &setup, int hash_size);
