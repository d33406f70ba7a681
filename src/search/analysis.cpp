// The analysis tools' request.
#include "search/analysis.h"

// Keeps only the board's address, so that board must outlive the request's use.
SearchRequest analysis_request(Board &board, int side) {
  SearchRequest request;
  request.board = &board;
  request.side = side;
  request.analysis = 1;
  request.post = 1;
  request.min_depth = 1;
  return request;
}
