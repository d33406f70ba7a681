// Fuzz target: any text as a FEN placement. parse_fen must give a Board whose
// counters and king words match its squares (when it has one king of each
// colour) and whose squares hold piece codes only; the program's own FEN of
// that Board must read back to the same squares.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board.h"
#include "board/position_text.h"
#include "files/fen.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  Board b = parse_fen(text.c_str());
  int kings[3] = {0, 0, 0};
  for (std::int32_t code : b.sq) {
    FUZZ_CHECK(code >= -KING && code <= KING);
    if (code == KING) ++kings[WHITE];
    if (code == -KING) ++kings[BLACK];
  }
  Board counted = b;
  count_pieces(counted);
  count_pawn_files(counted);
  FUZZ_CHECK(std::memcmp(&counted, &b, sizeof b) == 0);
  if (kings[WHITE] == 1 && kings[BLACK] == 1) FUZZ_CHECK(board_is_consistent(b));

  const std::string fen = make_fen(b, WHITE, CastleRights{{0, 0, 0, 0}}, nullptr);
  Board again = parse_fen(fen.c_str());
  FUZZ_CHECK(std::memcmp(again.sq, b.sq, sizeof b.sq) == 0);
  return 0;
}
