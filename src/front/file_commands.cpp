// Commands that read and write game, book and test files.
#include "front/file_commands.h"

#include <cstdio>

#include "book/book.h"

void fen_command(FrontState &) {}
void save_command(FrontState &) {}
void load_command(FrontState &) {}
void import_command(FrontState &) {}
void export_command(FrontState &) {}
void annotate_command(FrontState &) {}
void study_command(FrontState &) {}
void test_command(FrontState &) {}
void selftest_command(FrontState &) {}
void epdanaly_command(FrontState &) {}
void dfen_command(FrontState &fs) {
  const GameState &g = fs.game;
  // The last move of the game: none before White's first move, nor in a
  // set-up position whose first slot is marked empty.
  const MoveRec *last = nullptr;
  int index = 2 * g.move_number + g.side_to_move - 4;
  if (!(g.move_number == 1 && g.side_to_move == 1) && index >= 0 && index < HISTORY_SIZE &&
      game_history[static_cast<std::size_t>(index)].from_file >= 0)
    last = &game_history[static_cast<std::size_t>(index)];
  std::printf("FEN is: %s\n", make_fen(g.work_board, g.side_to_move, g.castle, last).c_str());
}
