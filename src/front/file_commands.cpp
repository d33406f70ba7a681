// Commands that read and write game, book and test files.
#include "front/file_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/position_text.h"
#include "book/book.h"
#include "files/annotate.h"
#include "files/epd_suite.h"
#include "files/fen.h"
#include "files/pgn_export.h"
#include "files/pgn_import.h"
#include "files/saved_games.h"
#include "files/selftest.h"
#include "front/game_install.h"
#include "io/input.h"

namespace {
// Longer than any placement; the rest of a longer word is read and dropped.
constexpr std::size_t FEN_WORD_LENGTH = 99;
}  // namespace

// Sets up a new game position from a placement, a side and castling rights.
// A position the program cannot play is refused and the game stays as it was.
void fen_command(FrontState &fs) {
  std::fputs("Input FEN Position: ", stdout);
  const std::string placement = input_word(FEN_WORD_LENGTH);
  const Board b = parse_fen(placement.c_str());

  std::fputs("\n(W)hite or (B)lack? ", stdout);
  int answer = 0;
  while (answer != 'W' && answer != 'B') answer = input_upper_char();
  const int side = answer == 'W' ? WHITE : BLACK;

  std::fputs("\nInput Castling Permissions [KQkq or -] : ", stdout);
  std::string rights = input_word(5);
  while (rights.empty() || rights.size() > 4) rights = input_word(5);

  if (const char *fault = position_fault(b, side); fault != nullptr) {
    std::printf("\nPosition refused: %s. The game is unchanged.\n", fault);
    return;
  }

  GameState &g = fs.game;
  std::memcpy(g.position, b.sq, sizeof g.position);
  std::memset(g.target_map.sq, 0, sizeof g.target_map.sq);
  g.castle = castling_from_field(rights);
  g.move_number = 1;
  g.side_to_move = side;
  // With Black to move, White's move before the position exists but is empty.
  if (side == BLACK) {
    game_history[0] = MoveRec{};
    game_history[0].from_file = -1;
    g.castle_before[0] = g.castle;
  }
  g.from_start = 0;
  g.clock_white = g.clock_black = 300;
}
void save_command(FrontState &fs) {
  const Settings &set = fs.settings;
  const GameState &g = fs.game;
  SavedGameState s;
  s.move_number = g.move_number;
  s.side_to_move = g.side_to_move;
  s.skill_white = set.skill_white;
  s.skill_black = set.skill_black;
  s.search_depth = set.search_depth;
  s.auto_move = set.auto_move;
  s.fight_to_death = set.fight_to_death;
  s.qui_depth = set.qui_depth;
  s.from_start = g.from_start;
  savegame(g.position, &s, g.castle);
}

// A refused file leaves the game as it was, from-start flag included.
void load_command(FrontState &fs) {
  std::optional<LoadedGame> loaded = loadgame();
  if (!loaded) return;
  const SavedGameState &s = loaded->state;
  const std::string problem =
      install_game(fs.game, s, loaded->plies.data(), static_cast<int>(loaded->plies.size()));
  if (!problem.empty()) {
    std::printf("%s\n", problem.c_str());
    return;
  }
  Settings &set = fs.settings;
  set.skill_white = s.skill_white;
  set.skill_black = s.skill_black;
  set.search_depth = s.search_depth;
  set.auto_move = s.auto_move;
  set.fight_to_death = s.fight_to_death;
  set.qui_depth = s.qui_depth;
}
// A refused game leaves the game in play as it was; an imported one starts
// with the settings of a new game.
void import_command(FrontState &fs) {
  std::optional<LoadedGame> imported = import_pgn();
  if (!imported) return;
  const std::string problem =
      install_game(fs.game, imported->state, imported->plies.data(), static_cast<int>(imported->plies.size()));
  if (!problem.empty()) {
    std::printf("%s\n", problem.c_str());
    return;
  }
  Settings &set = fs.settings;
  set.skill_white = set.skill_black = 12;
  set.fight_to_death = 0;
  set.auto_move = 0;
  set.search_depth = 5;
  set.qui_depth = 1;
}
void export_command(FrontState &fs) { export_pgn(fs.game.move_number, fs.game.side_to_move); }
void annotate_command(FrontState &fs) { annotate_games(fs.game.book, fs.settings.book_on, ANNOTATE_MODE); }
void study_command(FrontState &fs) { annotate_games(fs.game.book, fs.settings.book_on, STUDY_MODE); }
void test_command(FrontState &fs) {
  const Settings &s = fs.settings;
  run_epd_suite(s.skill_white, s.skill_black, s.qui_depth, s.hash_size, EPD_TEST);
}
void selftest_command(FrontState &fs) { book_selftest(fs.game.book); }
void epdanaly_command(FrontState &fs) {
  const Settings &s = fs.settings;
  run_epd_suite(s.skill_white, s.skill_black, s.qui_depth, s.hash_size, EPD_ANALYSIS);
}
void dfen_command(FrontState &fs) {
  const GameState &g = fs.game;
  std::printf("FEN is: %s\n", make_fen(g.work_board, g.side_to_move, g.castle, last_move(g)).c_str());
}
