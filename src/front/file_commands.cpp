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
  std::printf("FEN is: %s\n", make_fen(g.work_board, g.side_to_move, g.castle, last_move(g)).c_str());
}
