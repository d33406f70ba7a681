// Building the men's bit sets from the squares, and checking them.
#include "board/men.h"

void men_from_board(Men &men, const Board &b) {
  men = Men{};
  for (int s = 0; s < 64; ++s) {
    const std::int32_t code = b.sq[s];
    if (code == 0 || code < -KING || code > KING) continue;
    men.of[code + 6] |= std::uint64_t{1} << s;
    men.side[code > 0 ? 0 : 1] |= std::uint64_t{1} << s;
  }
}

bool men_match_board(const Men &men, const Board &b) {
  Men fresh;
  men_from_board(fresh, b);
  for (int k = 0; k < 13; ++k)
    if (fresh.of[k] != men.of[k]) return false;
  return fresh.side[0] == men.side[0] && fresh.side[1] == men.side[1];
}

bool board_is_consistent(const Board &b, const Men &men) { return board_is_consistent(b) && men_match_board(men, b); }
