// The analysis tools' search of one position (EPD suites, the book
// self-test, annotation): think in analysis mode with a minimum depth of 1.
#pragma once
#include "board/board.h"
#include "search/request.h"

// The request every analysis tool starts from: analysis mode, the thinking
// line posted, a minimum depth of 1, no game behind the position; the caller
// adds the rights, last move, settings, budget and table size.
SearchRequest analysis_request(Board &board, int side);
