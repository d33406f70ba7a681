// One analysis search: the root record as the analysis tools fill it.
#include "search/analysis.h"

#include "board/attacks.h"
#include "board/repetition.h"
#include "search/ply.h"
#include "search/think.h"

MoveRec think_in_analysis(Board &board, const AnalysisRoot &setup, int hash_size) {
  PlyState &root = ply_table.ply[0];
  count_pieces(board);
  root.side = setup.side;
  root.in_check = in_check(board, setup.side) != 0 ? 1 : 0;
  root.skill = setup.skill;
  root.quiet_depth = setup.quiet_depth;
  root.castle = setup.castle;
  root.last_move = setup.last_move;
  root.material = material(WHITE, board) + material(BLACK, board);
  root.time_limit = setup.time_limit;
  root.extension = 0;
  replay_history(root.lists, -1, board);
  const MoveRec best = think(board, hash_size, 1, 1, 1);
  free_list(root.lists);
  root.last_move = nullptr;
  return best;
}
