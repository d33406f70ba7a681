// One way for a whole game to replace the game in play (load, import).
#include "front/game_install.h"

#include <cstring>

#include "board/makemove.h"

namespace {
bool empty_slot(const MoveRec &m) { return m.from_file == -1; }

// The rights at the start of the plies: see install_game.
CastleRights first_rights(const SavedGameState &s, const MoveRec *plies, int count) {
  CastleRights touched;  // starts all 1; a 0 marks a right some ply ends
  for (int i = 0; i < count; ++i)
    if (!empty_slot(plies[i])) touched = rights_after(touched, plies[i]);
  CastleRights first = s.castle;
  for (int f = 0; f < 4; ++f)
    if (touched.flag[f] == 0) first.flag[f] = s.from_start == 1 ? 1 : 0;
  return first;
}
}  // namespace

std::string install_game(GameState &g, const SavedGameState &s, const MoveRec *plies, int count) {
  std::string problem = game_record_problem(s, plies, count);
  if (!problem.empty()) return problem;

  CastleRights rights = first_rights(s, plies, count);
  for (int i = 0; i < count; ++i) {
    const MoveRec &p = plies[i];
    MoveRec &h = game_history[static_cast<std::size_t>(i)];
    g.castle_before[i] = rights;
    if (empty_slot(p)) {
      h = MoveRec{};
      h.from_file = -1;
      continue;
    }
    h.from_file = p.from_file;
    h.from_row = p.from_row;
    h.to_file = p.to_file;
    h.to_row = p.to_row;
    h.score = 0;
    h.castle = p.castle;
    h.ep = p.ep;
    h.promote = p.promote;
    h.captured = p.captured;
    rights = rights_after(rights, p);
  }
  std::memcpy(g.position, s.squares, sizeof g.position);
  board_from_squares(g.work_board, g.position);
  count_pawn_files(g.work_board);
  g.side_to_move = s.side_to_move;
  g.move_number = s.move_number;
  g.castle = s.castle;
  g.from_start = s.from_start;
  return "";
}
