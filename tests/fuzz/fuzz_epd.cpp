// Fuzz target: any text as one EPD record, with and without best moves
// wanted. parse_epd must answer -1, 0 or the number of entries it filled,
// leave the other entries empty ("-"), keep every entry within its length and
// every field free of blanks; a placement it accepts must make a sound Board.
#include <cstdint>
#include <cstring>
#include <string>

#include "board/board.h"
#include "files/fen.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string line(reinterpret_cast<const char *>(data), size);
  for (int want : {0, 1}) {
    EpdRecord record;
    clear_best_moves(record);
    const int result = parse_epd(line.c_str(), record, want);
    FUZZ_CHECK(result >= -1 && result <= EPD_BEST_MOVES);
    if (result < 0) continue;
    FUZZ_CHECK(want == 1 ? result >= 1 : result == 0);
    for (int i = 0; i < EPD_BEST_MOVES; ++i) {
      const std::string &entry = record.best[static_cast<std::size_t>(i)];
      FUZZ_CHECK(entry.size() <= EPD_BEST_MOVE_LENGTH);
      if (i >= result) FUZZ_CHECK(entry == "-");
    }
    FUZZ_CHECK(record.placement.find(' ') == std::string::npos);
    FUZZ_CHECK(record.castling.find(' ') == std::string::npos);
    FUZZ_CHECK(record.en_passant.find(' ') == std::string::npos);
    Board b = parse_fen(record.placement.c_str());
    Board counted = b;
    count_pieces(counted);
    count_pawn_files(counted);
    FUZZ_CHECK(std::memcmp(&counted, &b, sizeof b) == 0);
    if (position_fault(b, record.side == 'w' ? WHITE : BLACK) == nullptr) FUZZ_CHECK(board_is_consistent(b));
  }
  return 0;
}
