// The search driver. Until the search itself is in, it finds no move.
#include "search/think.h"

MoveRec think(Board &, int, int, int, int) {
  MoveRec none{};
  none.from_file = -1;
  none.from_row = -1;
  none.to_file = -1;
  none.to_row = -1;
  return none;
}
