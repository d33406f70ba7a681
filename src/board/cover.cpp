// Cover maps of single pieces, and the danger map built from them.
#include "board/cover.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/rays.h"

namespace {


bool is_own(int side, std::int32_t piece) { return side == WHITE ? piece > 0 : piece < 0; }
bool is_enemy(int side, std::int32_t piece) { return side == WHITE ? piece < 0 : piece > 0; }

// Marks one covered square: guard on an own piece, move otherwise.
void mark(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  // Replaces any earlier mark on the square. An empty square counts as enterable, because only a
  // piece of the same colour makes a guard.
  map[square_index(file, row)] = is_own(side, at(b, file, row)) ? COVER_GUARD : COVER_MOVE;
}

// Marks along one direction up to and including the first occupied square.
void cover_line(int side, int file, int row, int df, int dr, const Board &b, std::int32_t map[64]) {
  // Starts one step out, so the piece's own square is never marked. The blocker is marked before
  // the loop stops: a rook with its own pawn next to it marks that square as a guard and nothing
  // behind it.
  for (int f = file + df, r = row + dr; on_board(f, r); f += df, r += dr) {
    mark(side, f, r, b, map);
    if (at(b, f, r) != 0) break;
  }
}

}  // namespace

void cover_pawn(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  // Row 0 is the far edge for White, so White pawns move towards lower rows.
  const int forward = side == WHITE ? -1 : 1;
  const int start_row = side == WHITE ? 6 : 1;
  const int next = row + forward;
  // The start-row test comes first and keeps both reads on the board: a White pawn on row 6 looks
  // at rows 5 and 4. Both must be empty.
  if (row == start_row && at(b, file, next) == 0 && at(b, file, next + forward) == 0)
    map[square_index(file, next + forward)] = COVER_MOVE;
  if (next < 0 || next > 7) return;
  if (at(b, file, next) == 0) map[square_index(file, next)] = COVER_MOVE;
  for (int f : {file - 1, file + 1}) {
    if (f < 0 || f > 7) continue;
    map[square_index(f, next)] = is_enemy(side, at(b, f, next)) ? COVER_MOVE : COVER_GUARD;
  }
}

void cover_rook(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  for (int l = 0; l < 4; ++l) cover_line(side, file, row, ROOK_LINES[l].df, ROOK_LINES[l].dr, b, map);
}

void cover_bishop(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  for (int l = 0; l < 4; ++l) cover_line(side, file, row, BISHOP_LINES[l].df, BISHOP_LINES[l].dr, b, map);
}

void cover_queen(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  cover_rook(side, file, row, b, map);
  cover_bishop(side, file, row, b, map);
}

void cover_knight(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  for (const Direction &j : KNIGHT_JUMPS)
    if (on_board(file + j.df, row + j.dr)) mark(side, file + j.df, row + j.dr, b, map);
}

void cover_king(int side, int file, int row, const Board &b, std::int32_t map[64]) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && on_board(file + df, row + dr)) mark(side, file + df, row + dr, b, map);
}

void cover_piece(int piece, int file, int row, const Board &b, std::int32_t map[64]) {
  // Piece 0 comes out as Black here, which does no harm because the switch has no case for it.
  const int side = piece > 0 ? WHITE : BLACK;
  switch (piece > 0 ? piece : -piece) {
    case PAWN: cover_pawn(side, file, row, b, map); break;
    case ROOK: cover_rook(side, file, row, b, map); break;
    case KNIGHT: cover_knight(side, file, row, b, map); break;
    case BISHOP: cover_bishop(side, file, row, b, map); break;
    case QUEEN: cover_queen(side, file, row, b, map); break;
    case KING: cover_king(side, file, row, b, map); break;
    default: break;
  }
}

// Takes the cover of each piece of both colours, plays every covered square as a trial move and
// counts those that leave the mover's own king out of check. Two such pieces of side against one
// of the other give 1.
DangerMap danger_map(int side, const Board &b) {
  DangerMap result{};
  // Shared by all the pieces; the loop below zeroes each mark as it reads it, so the next piece
  // starts with an empty map.
  std::int32_t covered[64] = {};
  for (int from = 0; from < 64; ++from) {
    const std::int32_t piece = b.sq[from];
    if (piece == 0) continue;
    const int owner = piece > 0 ? WHITE : BLACK;
    const int file = from % 8;
    const int row = from / 8;
    if (piece == PAWN || piece == -PAWN) {
      // A pawn threatens only its diagonals, whatever stands there.
      const int next = row + (owner == WHITE ? -1 : 1);
      if (next >= 0 && next <= 7) {
        if (file > 0) covered[square_index(file - 1, next)] = COVER_MOVE;
        if (file < 7) covered[square_index(file + 1, next)] = COVER_MOVE;
      }
    } else {
      cover_piece(piece, file, row, b, covered);
    }
    for (int to = 0; to < 64; ++to) {
      // Guards pass as well as moves, so a piece protecting its own man is counted.
      if (covered[to] <= 0) continue;
      covered[to] = 0;
      // Castling, en-passant and promotion fields stay zero, so each trial is a plain move from
      // square to square.
      MoveRec move{};
      move.from_file = file;
      move.from_row = row;
      move.to_file = to % 8;
      move.to_row = to / 8;
      const std::int32_t target = b.sq[to];
      const bool takes_king = target == KING || target == -KING;
      Board after = copy_make_move(b, move, owner);
      // Making a move counts whatever it lands on as an enemy loss; a piece
      // replacing one of its own must not lower the enemy's count, or the
      // check test would skip the enemy's real sliders.
      const int kind = target < 0 ? -target : target;
      // A White rook landing on its own rook gives Black's rook count its one back and takes one
      // from White's.
      if (is_own(owner, target) && kind >= ROOK && kind <= QUEEN) {
        ++piece_count(after, opponent(owner), kind);
        --piece_count(after, owner, kind);
      }
      // A square holding either king skips the check test, so even a pinned piece counts there.
      if (takes_king || in_check(after, owner) == 0) result[to] += owner == side ? 1 : -1;
    }
  }
  return result;
}
