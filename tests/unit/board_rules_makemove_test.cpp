// Making and unmaking moves: the counters move with the pieces, and unmake
// restores every word.
#include <gtest/gtest.h>

#include <cstring>

#include "board/makemove.h"
#include "board/setup.h"
#include "unit/board_fixtures.h"

namespace {

// The defaults describe a plain move. 99 equals none of the captured values expected below, so a
// make_move that left the field alone would fail those checks.
MoveRec move(int ff, int fr, int tf, int tr, int castle = 0, int ep = 0, int promote = 0) {
  MoveRec m = test_move(ff, fr, tf, tr, castle, ep, promote);
  m.captured = 99;  // make_move must overwrite it
  return m;
}

// Compares the whole Board byte by byte, so piece counts, pawn counts and king squares must come
// back as well as the squares themselves.
bool same(const Board &a, const Board &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(MakeMove, BlackPromotesOnAnEmptySquare) {
  FenPosition p = fen("4k3/8/8/8/8/8/4p3/K7 b - - 0 1");
  Board before = p.board;
  // promote carries the colour, hence -QUEEN for Black. Row 6 to row 7 is e2 to e1, since rows
  // count down from the eighth rank.
  MoveRec m = move(4, 6, 4, 7, 0, 0, -QUEEN);
  make_move(p.board, &m, BLACK);
  EXPECT_EQ(at(p.board, 4, 7), -QUEEN);
  EXPECT_EQ(at(p.board, 4, 6), 0);
  EXPECT_EQ(piece_count(p.board, BLACK, QUEEN), 1);
  EXPECT_EQ(pawn_count(p.board, BLACK, 4), 0);
  EXPECT_EQ(m.captured, 0);
  EXPECT_TRUE(board_is_consistent(p.board));
  // The queen on e1 has to become a pawn again on e2, and both counters have to turn back with it.
  unmake_move(p.board, &m, BLACK);
  EXPECT_EQ(at(p.board, 4, 6), -PAWN);
  EXPECT_EQ(at(p.board, 4, 7), 0);
  EXPECT_TRUE(same(before, p.board));
}

TEST(MakeMove, EnPassantRemovesThePawnBeside) {
  FenPosition p = fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  Board before = p.board;
  MoveRec m = move(4, 3, 3, 2, 0, 1);
  make_move(p.board, &m, WHITE);
  // The captured pawn stands on the target's file but the mover's row: e5 to d6 is (4,3) to (3,2),
  // so it is removed from (3,3).
  EXPECT_EQ(at(p.board, 3, 3), 0);
  EXPECT_EQ(at(p.board, 4, 3), 0);
  EXPECT_EQ(at(p.board, 3, 2), PAWN);
  EXPECT_EQ(pawn_count(p.board, BLACK, 3), 0);
  EXPECT_EQ(pawn_count(p.board, WHITE, 4), 0);
  EXPECT_EQ(pawn_count(p.board, WHITE, 3), 1);
  // captured names the pawn although the target square was empty.
  EXPECT_EQ(m.captured, -PAWN);
  EXPECT_TRUE(board_is_consistent(p.board));
  unmake_move(p.board, &m, WHITE);
  EXPECT_TRUE(same(before, p.board));
}

TEST(MakeMove, CapturesLowerTheOpponentsCounters) {
  // Qd1 takes the queen on d8; the e4 pawn takes on d5; the king takes e2.
  FenPosition p = fen("3qk3/8/8/3p4/4P3/8/4n3/3QK3 w - - 0 1");
  Board before = p.board;
  // The pawn on d5 stands between the queens. make_move plays the move as given and does not test
  // the path.
  MoveRec q = move(3, 7, 3, 0);
  make_move(p.board, &q, WHITE);
  EXPECT_EQ(q.captured, -QUEEN);
  EXPECT_EQ(piece_count(p.board, BLACK, QUEEN), 0);
  EXPECT_EQ(piece_count(p.board, WHITE, QUEEN), 1);
  unmake_move(p.board, &q, WHITE);
  EXPECT_TRUE(same(before, p.board));

  // A pawn capture touches three file counters: Black's d-file falls to 0, while White's pawn
  // leaves the e-file count and enters the d-file count.
  MoveRec x = move(4, 4, 3, 3);
  make_move(p.board, &x, WHITE);
  EXPECT_EQ(pawn_count(p.board, BLACK, 3), 0);
  EXPECT_EQ(pawn_count(p.board, WHITE, 3), 1);
  EXPECT_EQ(pawn_count(p.board, WHITE, 4), 0);
  EXPECT_TRUE(board_is_consistent(p.board));
  unmake_move(p.board, &x, WHITE);
  EXPECT_TRUE(same(before, p.board));

  // The recorded king square must follow the king: the file stays 4 and the row goes from 7 to 6.
  MoveRec k = move(4, 7, 4, 6);
  make_move(p.board, &k, WHITE);
  EXPECT_EQ(king_file(p.board, WHITE), 4);
  EXPECT_EQ(king_row(p.board, WHITE), 6);
  EXPECT_EQ(piece_count(p.board, BLACK, KNIGHT), 0);
  unmake_move(p.board, &k, WHITE);
  EXPECT_TRUE(same(before, p.board));
}

TEST(MakeMove, TakingAKingChangesNoCount) {
  FenPosition p = fen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  at(p.board, 7, 0) = -KING;  // a second black king on h8, not the recorded one
  // Taken after the extra king is placed, so the final comparison expects it back on h8.
  Board before = p.board;
  MoveRec m = move(7, 7, 7, 0);
  make_move(p.board, &m, WHITE);
  EXPECT_EQ(m.captured, -KING);
  // The squares do differ at this point, so only the counts and the recorded kings are compared.
  EXPECT_TRUE(std::memcmp(before.pieces, p.board.pieces, sizeof before.pieces) == 0);
  EXPECT_TRUE(std::memcmp(before.king, p.board.king, sizeof before.king) == 0);
  unmake_move(p.board, &m, WHITE);
  EXPECT_TRUE(same(before, p.board));
}

TEST(MakeMove, CastlingMovesKingAndRookAndKeepsTheRow) {
  struct Case {
    int side, kind, king_to, rook_from, rook_to;
  } cases[] = {{WHITE, 1, 6, 7, 5}, {WHITE, 2, 2, 0, 3}, {BLACK, 1, 6, 7, 5}, {BLACK, 2, 2, 0, 3}};
  // Each case starts from a fresh position. For White with kind 2, the king goes from e1 to file 2
  // and the rook from file 0 to file 3, both on row 7.
  for (const Case &c : cases) {
    FenPosition p = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Board before = p.board;
    int row = c.side == WHITE ? 7 : 0, s = c.side == WHITE ? 1 : -1;
    // The squares of the move are not read: castling is by kind alone.
    MoveRec m = move(0, 0, 0, 0, c.kind);
    make_move(p.board, &m, c.side);
    EXPECT_EQ(at(p.board, 4, row), 0);
    EXPECT_EQ(at(p.board, c.king_to, row), s * KING);
    EXPECT_EQ(at(p.board, c.rook_to, row), s * ROOK);
    EXPECT_EQ(at(p.board, c.rook_from, row), 0);
    EXPECT_EQ(king_file(p.board, c.side), c.king_to);
    EXPECT_EQ(king_row(p.board, c.side), row);
    // The zeroed target square is a8, which holds a black rook; reading it would have put -ROOK
    // here.
    EXPECT_EQ(m.captured, 0);
    EXPECT_TRUE(board_is_consistent(p.board));
    unmake_move(p.board, &m, c.side);
    EXPECT_TRUE(same(before, p.board));
  }
}

TEST(MakeMove, PromotionWithCaptureAndCaptureOfAPromotedPiece) {
  FenPosition p = fen("1rk5/P7/8/8/8/8/8/4K3 w - - 0 1");
  Board before = p.board;
  MoveRec promote = move(0, 1, 1, 0, 0, 0, KNIGHT);  // a7xb8=N
  make_move(p.board, &promote, WHITE);
  EXPECT_EQ(at(p.board, 1, 0), KNIGHT);
  EXPECT_EQ(promote.captured, -ROOK);
  EXPECT_EQ(piece_count(p.board, WHITE, KNIGHT), 1);
  EXPECT_EQ(piece_count(p.board, BLACK, ROOK), 0);
  EXPECT_EQ(pawn_count(p.board, WHITE, 0), 0);
  EXPECT_TRUE(board_is_consistent(p.board));
  // A second snapshot, because undoing the king's capture must lead back to this position and not
  // to the first one.
  Board promoted = p.board;

  MoveRec take = move(2, 0, 1, 0);  // Kc8xb8
  make_move(p.board, &take, BLACK);
  // The captured piece is what stands on b8 now, a knight, so the knight count falls and no pawn
  // count changes.
  EXPECT_EQ(take.captured, KNIGHT);
  EXPECT_EQ(piece_count(p.board, WHITE, KNIGHT), 0);
  EXPECT_EQ(king_file(p.board, BLACK), 1);
  EXPECT_TRUE(board_is_consistent(p.board));
  unmake_move(p.board, &take, BLACK);
  EXPECT_TRUE(same(promoted, p.board));
  // Moves are taken back in reverse order; the knight must be on b8 again before the promotion can
  // be undone.
  unmake_move(p.board, &promote, WHITE);
  EXPECT_TRUE(same(before, p.board));
}

TEST(MakeMove, NoMoveDoesNothing) {
  FenPosition p = fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  Board before = p.board;
  // A null move is accepted by both functions and leaves every byte of the Board as it was.
  make_move(p.board, nullptr, WHITE);
  unmake_move(p.board, nullptr, WHITE);
  EXPECT_TRUE(same(before, p.board));
}

TEST(CopyMakeMove, LeavesSourceAndMoveUntouched) {
  FenPosition p = fen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  Board before = p.board;
  MoveRec m = move(4, 4, 3, 3);
  MoveRec kept = m;
  Board after = copy_make_move(p.board, m, WHITE);
  EXPECT_TRUE(same(before, p.board));
  // m still holds 99 in captured, so the capture on d5 was not written back to the caller's
  // record.
  EXPECT_EQ(std::memcmp(&kept, &m, sizeof m), 0);
  // This comes last because make_move changes both the Board and m; its result must equal the copy
  // made above.
  make_move(p.board, &m, WHITE);
  EXPECT_TRUE(same(after, p.board));
}
