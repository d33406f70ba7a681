// Fuzz target: any bytes as a PGN file, read game after game from a memory
// stream as import, annotate and study read it. Every game parse_pgn_game
// returns must start from a position the program can play (the initial one
// or its FEN tag's) and replay legally from there to the Board, side
// and castling rights it reports, and each call must move the stream on, so
// that reading a file always ends. count_pgn_games must finish too.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "board/board.h"
#include "board/makemove.h"
#include "files/fen.h"
#include "files/pgn_import.h"
#include "support.h"

namespace {
void check_game(const PgnGame &game) {
  Board b = game.start.board;
  FUZZ_CHECK(board_is_consistent(b));
  FUZZ_CHECK(position_fault(b, game.start.side) == nullptr);
  FUZZ_CHECK(game.start.move_number >= 1 && game.start.move_number <= MAX_START_MOVE);
  CastleRights rights = game.start.castle;
  int side = game.start.side;
  const MoveRec *previous = game.start.last_move();
  for (const MoveRec &m : game.moves) {
    FUZZ_CHECK(is_legal_move(b, side, rights, previous, m));
    MoveRec played = m;
    make_move(b, &played, side);
    FUZZ_CHECK(board_is_consistent(b));
    rights = rights_after(rights, m);
    side = opponent(side);
    previous = &m;
  }
  FUZZ_CHECK(std::memcmp(b.sq, game.board.sq, sizeof b.sq) == 0);
  FUZZ_CHECK(side == game.side);
  FUZZ_CHECK(std::memcmp(rights.flag, game.castle.flag, sizeof rights.flag) == 0);
  FUZZ_CHECK(game.result >= -1 && game.result <= 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  {
    std::istringstream in(text);
    const int games = count_pgn_games(in);
    FUZZ_CHECK(games >= 0 && static_cast<std::size_t>(games) <= size);
  }
  std::istringstream in(text);
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= size + 1);
    const std::streampos before = in.tellg();
    std::optional<PgnGame> game = parse_pgn_game(in);
    if (game) check_game(*game);
    if (!in.good() || in.peek() == std::char_traits<char>::eof()) break;
    FUZZ_CHECK(in.tellg() > before);
  }
  return 0;
}
