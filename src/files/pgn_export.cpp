// PGN export of the game history.
#include "files/pgn_export.h"

#include <cstdio>

#include "board/moves.h"
#include "board/notation.h"
#include "files/saved_games.h"
#include "io/file_name.h"
#include "io/listing.h"
#include "io/text_file.h"

namespace {
std::string coordinates(const MoveRec &m) {
  return square_name(m.from_file, m.from_row) + "-" + square_name(m.to_file, m.to_row);
}
}  // namespace

std::string pgn_export_text(int move_number, int side_to_move) {
  int plies = saved_ply_count(move_number, side_to_move);
  if (plies > HISTORY_SIZE) plies = HISTORY_SIZE;
  std::string text;
  for (int i = 0; i < move_number; ++i) {
    if (i % 5 == 4) text += '\n';
    if (2 * i >= plies) break;
    const MoveRec &white = game_history[static_cast<std::size_t>(2 * i)];
    const bool black_played = 2 * i + 1 < plies;
    const std::string number = std::to_string(i + 1);
    if (white.from_file >= 0) {
      text += number + ". " + coordinates(white) + ' ';
    } else if (black_played) {
      text += number + "... ";  // the game began with Black to move
    }
    if (black_played) text += coordinates(game_history[static_cast<std::size_t>(2 * i + 1)]) + ' ';
  }
  return text + "\n*";
}

void export_pgn(int move_number, int side_to_move) {
  std::fputs("\nDirectory of *.pgn files\n", stdout);
  list_directory(std::string(games_folder) + "*.pgn");
  std::fputs("\nPlease Input Name :-", stdout);
  const std::string path = std::string(games_folder) + read_file_name(".pgn", "   Illegal Name!\n");
  if (!write_text_file(path, pgn_export_text(move_number, side_to_move))) {
    std::fputs("\n!! CANNOT OPEN FILE !!\n", stdout);
    return;
  }
  std::fputs("\nFile Exported O.K.!\n", stdout);
}
