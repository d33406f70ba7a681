// Make and unmake in place: only the words the move touches change, and the
// captured piece is kept in the move so that unmake needs nothing else.
#include "board/makemove.h"

namespace {


void make_castle(Board &b, int kind, int side) {
  int row = side == WHITE ? 7 : 0;
  std::int32_t rook = side == WHITE ? ROOK : -ROOK;
  std::int32_t king = side == WHITE ? KING : -KING;
  int king_side_index = side == WHITE ? WHITE : BLACK;
  at(b, 4, row) = 0;
  if (kind == 1) {
    at(b, 5, row) = rook;
    at(b, 6, row) = king;
    at(b, 7, row) = 0;
    king_file(b, king_side_index) = 6;
  } else {
    at(b, 3, row) = rook;
    at(b, 2, row) = king;
    at(b, 0, row) = 0;
    king_file(b, king_side_index) = 2;
  }
}

void unmake_castle(Board &b, int kind, int side) {
  int row = side == WHITE ? 7 : 0;
  std::int32_t rook = side == WHITE ? ROOK : -ROOK;
  std::int32_t king = side == WHITE ? KING : -KING;
  int king_side_index = side == WHITE ? WHITE : BLACK;
  at(b, 4, row) = king;
  if (kind == 1) {
    at(b, 5, row) = 0;
    at(b, 6, row) = 0;
    at(b, 7, row) = rook;
  } else {
    at(b, 3, row) = 0;
    at(b, 2, row) = 0;
    at(b, 0, row) = rook;
  }
  king_file(b, king_side_index) = 4;
}

// Plays the move on `b` and returns the captured piece.
std::int32_t play(Board &b, const MoveRec &m, int side) {
  int other = opponent(side);
  if (m.ep != 0) {
    std::int32_t pawn = at(b, m.from_file, m.from_row);
    at(b, m.from_file, m.from_row) = 0;
    at(b, m.to_file, m.from_row) = 0;
    at(b, m.to_file, m.to_row) = pawn;
    --pawn_count(b, other, m.to_file);
    --pawn_count(b, side, m.from_file);
    ++pawn_count(b, side, m.to_file);
    return -pawn;
  }
  if (m.castle != 0) {
    make_castle(b, m.castle, side);
    return 0;
  }
  std::int32_t mover = at(b, m.from_file, m.from_row);
  std::int32_t captured = at(b, m.to_file, m.to_row);
  at(b, m.to_file, m.to_row) = mover;
  at(b, m.from_file, m.from_row) = 0;
  if (counted_kind(kind_of(captured))) --piece_count(b, other, kind_of(captured));
  if (mover == KING) {
    king_file(b, WHITE) = m.to_file;
    king_row(b, WHITE) = m.to_row;
  } else if (mover == -KING) {
    king_file(b, BLACK) = m.to_file;
    king_row(b, BLACK) = m.to_row;
  } else if (mover == PAWN || mover == -PAWN) {
    if (m.promote != 0) {
      if (counted_kind(kind_of(m.promote))) ++piece_count(b, side, kind_of(m.promote));
      at(b, m.to_file, m.to_row) = m.promote;
    } else {
      ++pawn_count(b, side, m.to_file);
    }
    --pawn_count(b, side, m.from_file);
  }
  if (captured == PAWN) --pawn_count(b, WHITE, m.to_file);
  else if (captured == -PAWN) --pawn_count(b, BLACK, m.to_file);
  return captured;
}

// Any side value other than 1 plays as Black, so every counter index stays
// on the record.
inline int as_side(int side) { return side == WHITE ? WHITE : BLACK; }

}  // namespace

void make_move(Board &b, MoveRec *m, int side) {
  if (m == nullptr) return;
  m->captured = 0;
  m->captured = play(b, *m, as_side(side));
}

void unmake_move(Board &b, const MoveRec *m, int side) {
  if (m == nullptr) return;
  side = as_side(side);
  int other = opponent(side);
  std::int32_t moved = at(b, m->to_file, m->to_row);
  if (m->ep != 0) {
    at(b, m->from_file, m->from_row) = moved;
    at(b, m->to_file, m->to_row) = 0;
    at(b, m->to_file, m->from_row) = -moved;
    ++pawn_count(b, other, m->to_file);
    ++pawn_count(b, side, m->from_file);
    --pawn_count(b, side, m->to_file);
    return;
  }
  if (m->castle != 0) {
    unmake_castle(b, m->castle, side);
    return;
  }
  std::int32_t captured = m->captured;
  at(b, m->to_file, m->to_row) = captured;
  at(b, m->from_file, m->from_row) = moved;
  if (counted_kind(kind_of(captured))) ++piece_count(b, other, kind_of(captured));
  if (moved == KING) {
    king_file(b, WHITE) = m->from_file;
    king_row(b, WHITE) = m->from_row;
  } else if (moved == -KING) {
    king_file(b, BLACK) = m->from_file;
    king_row(b, BLACK) = m->from_row;
  }
  if (moved == PAWN || moved == -PAWN || m->promote != 0) {
    if (m->promote != 0) {
      if (counted_kind(kind_of(m->promote))) --piece_count(b, side, kind_of(m->promote));
      at(b, m->from_file, m->from_row) = m->promote > 0 ? PAWN : -PAWN;
    } else {
      --pawn_count(b, side, m->to_file);
    }
    ++pawn_count(b, side, m->from_file);
  }
  if (captured == PAWN) ++pawn_count(b, WHITE, m->to_file);
  else if (captured == -PAWN) ++pawn_count(b, BLACK, m->to_file);
}

namespace {

// Words that are no piece code are in no set, as in men_from_board.
inline void toggle(Men &men, int square, std::int32_t code) {
  if (code == 0 || code < -KING || code > KING) return;
  const std::uint64_t bit = std::uint64_t{1} << square;
  men.of[code + 6] ^= bit;
  men.side[code > 0 ? 0 : 1] ^= bit;
}

// Flips the bits a move changes; flipping twice restores them, so make and
// unmake share it. `landed` is the code on the to square after the move.
void toggle_move(Men &men, const MoveRec &m, int side, std::int32_t landed) {
  const std::int32_t s = side == WHITE ? 1 : -1;
  if (m.castle != 0) {
    const int row = side == WHITE ? 56 : 0;
    toggle(men, row + 4, s * KING);
    toggle(men, row + (m.castle == 1 ? 6 : 2), s * KING);
    toggle(men, row + (m.castle == 1 ? 7 : 0), s * ROOK);
    toggle(men, row + (m.castle == 1 ? 5 : 3), s * ROOK);
    return;
  }
  const int from = m.from_row * 8 + m.from_file, to = m.to_row * 8 + m.to_file;
  toggle(men, from, m.promote != 0 ? s * PAWN : landed);
  toggle(men, to, landed);
  if (m.captured != 0) toggle(men, m.ep != 0 ? m.from_row * 8 + m.to_file : to, m.captured);
}

}  // namespace

void make_move(Board &b, Men &men, MoveRec *m, int side) {
  if (m == nullptr) return;
  make_move(b, m, side);
  toggle_move(men, *m, as_side(side), at(b, m->to_file, m->to_row));
}

void unmake_move(Board &b, Men &men, const MoveRec *m, int side) {
  if (m == nullptr) return;
  toggle_move(men, *m, as_side(side), at(b, m->to_file, m->to_row));
  unmake_move(b, m, side);
}

Board copy_make_move(const Board &b, const MoveRec &m, int side) {
  Board result = b;
  play(result, m, as_side(side));
  return result;
}

namespace {
void clear_for_square(CastleRights &r, int file, int row) {
  if (row == 7) {
    if (file == 4) r.flag[0] = r.flag[1] = 0;
    else if (file == 7) r.flag[0] = 0;
    else if (file == 0) r.flag[1] = 0;
  } else if (row == 0) {
    if (file == 4) r.flag[2] = r.flag[3] = 0;
    else if (file == 7) r.flag[2] = 0;
    else if (file == 0) r.flag[3] = 0;
  }
}
}  // namespace

CastleRights rights_after(const CastleRights &rights, const MoveRec &m) {
  CastleRights next = rights;
  clear_for_square(next, m.from_file, m.from_row);
  clear_for_square(next, m.to_file, m.to_row);
  return next;
}
