// Position and history commands: taking moves back, the move list, the
// static analysis and the danger squares.
#pragma once
#include "front/state.h"

// "retake", "r", "R", "undo" take one ply back; "goto" asks for the target.
void retake_command(FrontState &fs, const char *line);
void analy_command(FrontState &fs);
void moves_command(FrontState &fs);
void danger_command(FrontState &fs);

// The words of the position report for a score from the side to move's
// view: "Very " or "Slightly " (or nothing), then the verdict and a line end.
const char *analysis_verdict_degree(int score);
const char *analysis_verdict(int score);
