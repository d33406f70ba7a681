// The position text that keys the book and that "dfen" prints.
#include "board/position_text.h"

#include <cstdlib>

std::string make_fen(const Board &b, int side, const CastleRights &castle, const MoveRec *last_move) {
  static constexpr char LETTERS[] = "kqbnrp.PRNBQK";  // indexed by piece code + 6
  std::string text;
  text.reserve(81);
  for (int row = 0; row < 8; ++row) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int code = at(b, file, row);
      if (code == 0 || code < -KING || code > KING) {
        ++empty;
        continue;
      }
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += LETTERS[code + KING];
    }
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (row < 7) text += '/';
  }
  text += side == WHITE ? " w " : " b ";
  const std::size_t castling_at = text.size();
  for (int i = 0; i < 4; ++i)
    if (castle.flag[i] != 0) text += "KQkq"[i];
  if (text.size() == castling_at) text += '-';

  // The square a double pawn step passed over, whether or not a capture
  // en passant is possible.
  const MoveRec *m = last_move;
  bool on_board = m != nullptr && m->from_file >= 0 && m->from_file < 8 && m->from_row >= 0 && m->from_row < 8 &&
                  m->to_row >= 0 && m->to_row < 8;
  if (on_board && m->from_file == m->to_file && std::abs(m->from_row - m->to_row) == 2 &&
      std::abs(at(b, m->to_file, m->to_row)) == PAWN) {
    text += ' ';
    text += static_cast<char>('a' + m->from_file);
    text += static_cast<char>('8' - (m->from_row + m->to_row) / 2);
  } else {
    text += " -";
  }
  return text;
}
