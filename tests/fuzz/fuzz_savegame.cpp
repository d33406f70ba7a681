// Fuzz target: any bytes as a saved game (.chs). read_saved_game must either
// refuse the file with a message or hand back a game that passes every check
// the front end relies on before it replaces the game in play; a game it
// accepts, written out again, must read back the same.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "files/saved_games.h"
#include "support.h"

namespace {
bool same_games(const LoadedGame &a, const LoadedGame &b) {
  if (std::memcmp(&a.state, &b.state, sizeof a.state) != 0 || a.plies.size() != b.plies.size()) return false;
  for (std::size_t i = 0; i < a.plies.size(); ++i) {
    const MoveRec &x = a.plies[i], &y = b.plies[i];
    if (x.from_file != y.from_file || x.from_row != y.from_row || x.to_file != y.to_file || x.to_row != y.to_row ||
        x.castle != y.castle || x.ep != y.ep || x.promote != y.promote || x.captured != y.captured)
      return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  LoadedGame game;
  const std::string refused = read_saved_game(in, game);
  if (!refused.empty()) return 0;
  const int count = static_cast<int>(game.plies.size());
  FUZZ_CHECK(count == saved_ply_count(game.state.move_number, game.state.side_to_move));
  FUZZ_CHECK(count <= HISTORY_SIZE);
  FUZZ_CHECK(game_record_problem(game.state, game.plies.data(), count).empty());
  FUZZ_CHECK(saved_settings_problem(game.state).empty());

  const std::string text =
      format_saved_game(game.state.squares, game.state, game.state.castle, game.plies.data(), count);
  std::istringstream again_in(text);
  LoadedGame again;
  FUZZ_CHECK(read_saved_game(again_in, again).empty());
  FUZZ_CHECK(same_games(game, again));
  return 0;
}
