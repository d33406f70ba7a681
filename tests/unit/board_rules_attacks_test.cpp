// Check, pin, attack and castling tests, and the legal-move test behind the
// checkmate and stalemate marks.
#include <gtest/gtest.h>

#include <cstring>

#include "board/attacks.h"
#include "board/setup.h"
#include "unit/board_fixtures.h"

namespace {

const char *const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char *const FOOLS_MATE = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";

}  // namespace

TEST(InCheck, ReportsTheKindOfTheFirstAttackerInTestOrder) {
  struct Case {
    const char *fen;
    int side, kind;
  } cases[] = {
      {START, WHITE, 0},
      {START, BLACK, 0},
      {FOOLS_MATE, WHITE, QUEEN},
      {"8/8/8/3k4/4P3/8/8/4K3 b - - 0 1", BLACK, PAWN},
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", WHITE, PAWN},
      {"4k3/8/3N4/8/8/8/8/4K3 b - - 0 1", BLACK, KNIGHT},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", BLACK, 0},
      {"k7/8/8/8/8/8/8/R3K3 b - - 0 1", BLACK, ROOK},
      {"4k3/8/8/4p3/8/8/8/4R1K1 b - - 0 1", BLACK, 0},
      {"4k3/8/8/1B6/8/8/8/6K1 b - - 0 1", BLACK, BISHOP},
      {"4k3/8/8/q7/8/8/8/4K3 w - - 0 1", WHITE, QUEEN},
      {"4k3/8/8/8/8/8/8/4K2q w - - 0 1", WHITE, QUEEN},
      // Double checks: knight before lines, pawn before everything.
      {"4k3/8/3N4/8/8/8/8/4R1K1 b - - 0 1", BLACK, KNIGHT},
      {"4k3/3P4/8/8/8/8/8/4R1K1 b - - 0 1", BLACK, PAWN},
      {"4k3/8/8/8/8/8/8/3qK3 w - - 0 1", WHITE, QUEEN},
  };
  for (const Case &c : cases) {
    FenPosition p = fen(c.fen);
    EXPECT_EQ(in_check(p.board, c.side), c.kind) << c.fen << " side " << c.side;
  }
}

TEST(InCheck, AdjacentKingsAreReportedForBothSides) {
  FenPosition p = fen("8/8/8/3kK3/8/8/8/8 w - - 0 1");
  EXPECT_EQ(in_check(p.board, WHITE), KING);
  EXPECT_EQ(in_check(p.board, BLACK), KING);
}

TEST(InCheck, TrustsThePieceCountsToSkipScans) {
  FenPosition p = fen("k7/8/8/8/8/8/8/R3K2N b - - 0 1");
  EXPECT_EQ(in_check(p.board, BLACK), ROOK);
  std::memset(p.board.pieces, 0, sizeof p.board.pieces);
  EXPECT_EQ(in_check(p.board, BLACK), 0);
  count_pieces(p.board);
  EXPECT_EQ(in_check(p.board, BLACK), ROOK);
}

TEST(LineClear, TestsOnlyTheSquaresStrictlyBetween) {
  FenPosition p = fen("4k3/8/8/3p4/8/8/8/R3K3 w - - 0 1");  // a1 rook, d5 pawn
  const Board &b = p.board;
  EXPECT_EQ(line_clear(b, 0, 7, 4, 7, 0), 1);  // a1..e1: b1 c1 d1 empty
  EXPECT_EQ(line_clear(b, 0, 7, 7, 7, 0), 0);  // e1 king in between
  EXPECT_EQ(line_clear(b, 3, 0, 3, 7, 0), 0);  // d8..d1 through d5
  EXPECT_EQ(line_clear(b, 3, 7, 3, 3, 0), 1);  // d1..d5 end squares not tested
  EXPECT_EQ(line_clear(b, 7, 0, 0, 7, 1), 1);  // h8..a1
  EXPECT_EQ(line_clear(b, 0, 7, 7, 0, 1), 1);  // a1..h8
  EXPECT_EQ(line_clear(b, 0, 0, 7, 7, 1), 0);  // a8..h1 through d5
  EXPECT_EQ(line_clear(b, 7, 7, 0, 0, 1), 0);
  EXPECT_EQ(line_clear(b, 6, 0, 2, 4, 1), 0);  // g8..c4 through d5
  EXPECT_EQ(line_clear(b, 1, 3, 5, 7, 1), 1);  // b5..f1
  EXPECT_EQ(line_clear(b, 7, 1, 1, 7, 1), 1);  // h7..b1
  EXPECT_EQ(line_clear(b, 4, 7, 4, 7, 0), 1);  // equal squares
  EXPECT_EQ(line_clear(b, 4, 7, 5, 6, 1), 1);  // adjacent squares
}

TEST(DiscoveredAttack, FindsTheSliderBehindTheFromSquare) {
  // White king e1, knight d2, Black bishop b4.
  FenPosition p = fen("4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1");
  EXPECT_EQ(discovered_attack(p.board, WHITE, 3, 6, 5, 5), BISHOP);  // Nd2-f3
  // Played on the Board first, the answer is the same.
  at(p.board, 5, 5) = KNIGHT;
  at(p.board, 3, 6) = 0;
  EXPECT_EQ(discovered_attack(p.board, WHITE, 3, 6, 5, 5), BISHOP);

  FenPosition q = fen("4k3/8/8/8/1b6/8/3B4/4K3 w - - 0 1");
  EXPECT_EQ(discovered_attack(q.board, WHITE, 3, 6, 2, 5), 0);  // Bd2-c3 stays on the diagonal
  EXPECT_EQ(discovered_attack(q.board, WHITE, 3, 6, 1, 4), 0);  // Bd2xb4 takes the pinner
  EXPECT_EQ(discovered_attack(q.board, WHITE, 3, 6, 4, 5), BISHOP);

  struct Case {
    const char *fen;
    int side, ff, fr, tf, tr, kind;
  } cases[] = {
      {"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", WHITE, 4, 6, 2, 5, ROOK},   // Ne2 pinned on the file
      {"4q1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", WHITE, 4, 6, 4, 3, 0},      // Re2-e5 stays on the file
      {"4q1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", WHITE, 4, 6, 3, 6, QUEEN},  // Re2-d2 leaves it
      {"6k1/8/8/8/8/8/8/r1N1K3 w - - 0 1", WHITE, 2, 7, 3, 5, ROOK},    // pinned along the rank
      {"6k1/8/8/8/8/8/8/r1NBK3 w - - 0 1", WHITE, 2, 7, 3, 5, 0},       // a second piece shields
      {"6k1/8/8/8/8/8/8/b1N1K3 w - - 0 1", WHITE, 2, 7, 3, 5, 0},       // a bishop does not pin on a rank
      {"6k1/8/8/8/8/8/8/N3K2r w - - 0 1", WHITE, 0, 7, 1, 5, 0},        // not between king and rook
      {"6k1/8/8/8/8/8/8/4K2r w - - 0 1", WHITE, 4, 7, 4, 6, 0},         // a king move
      {"4k3/3n4/8/1B6/8/8/8/4K3 b - - 0 1", BLACK, 3, 1, 5, 2, BISHOP}, // Black pinned on a diagonal
      {"4k3/5n2/8/7Q/8/8/8/4K3 b - - 0 1", BLACK, 5, 1, 4, 3, QUEEN},
      {"4k3/5n2/8/8/8/8/8/R3K3 b - - 0 1", BLACK, 5, 1, 6, 3, 0},       // on a diagonal, no enemy bishop or queen
  };
  for (const Case &c : cases) {
    FenPosition f = fen(c.fen);
    EXPECT_EQ(discovered_attack(f.board, c.side, c.ff, c.fr, c.tf, c.tr), c.kind) << c.fen;
  }
}

TEST(AttacksKing, EachKindAttacksAsItMoves) {
  struct Case {
    const char *fen;
    int file, row, attacks;
  } cases[] = {
      {"8/8/8/3k4/4P3/8/8/4K3 w - - 0 1", 4, 4, 1},  // White pawn e4, king d5
      {"8/8/8/4k3/4P3/8/8/4K3 w - - 0 1", 4, 4, 0},  // pawn straight below
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 3, 6, 1},  // Black pawn d2, king e1
      {"4k3/8/8/8/8/3p4/8/4K3 w - - 0 1", 3, 5, 0},
      {"k7/8/8/8/8/8/8/R3K3 w - - 0 1", 0, 7, 1},
      {"k7/p7/8/8/8/8/8/R3K3 w - - 0 1", 0, 7, 0},
      {"4k3/8/3N4/8/8/8/8/4K3 w - - 0 1", 3, 2, 1},
      {"4k3/8/4N3/8/8/8/8/4K3 w - - 0 1", 4, 2, 0},  // two squares straight: no jump
      {"2N1k3/8/8/8/8/8/8/4K3 w - - 0 1", 2, 0, 0},  // two files beside on the same row
      {"4k3/8/8/1B6/8/8/8/4K3 w - - 0 1", 1, 3, 1},
      {"4k3/3p4/8/1B6/8/8/8/4K3 w - - 0 1", 1, 3, 0},
      {"4k3/8/8/q7/8/8/8/4K3 w - - 0 1", 0, 3, 1},
      {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", 0, 7, 1},
      {"4k3/8/8/8/8/8/8/q2NK3 w - - 0 1", 0, 7, 0},
      {"8/8/8/3kK3/8/8/8/8 w - - 0 1", 4, 3, 1},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 0},  // empty square
  };
  for (const Case &c : cases) {
    FenPosition p = fen(c.fen);
    EXPECT_EQ(attacks_king(p.board, c.file, c.row), c.attacks) << c.fen;
  }
}

TEST(NoLegalMove, FindsMateStalemateAndTheOnlyReply) {
  FenPosition start = fen(START);
  EXPECT_EQ(no_legal_move(WHITE, start.board, 0, -1, -1), 0);
  EXPECT_EQ(no_legal_move(BLACK, start.board, 0, -1, -1), 0);

  FenPosition mate = fen(FOOLS_MATE);
  EXPECT_EQ(no_legal_move(WHITE, mate.board, QUEEN, -1, -1), 1);
  EXPECT_EQ(no_legal_move(WHITE, mate.board, -1, -1, -1), 1);

  FenPosition stalemate = fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(in_check(stalemate.board, BLACK), 0);
  EXPECT_EQ(no_legal_move(BLACK, stalemate.board, 0, -1, -1), 1);

  // Black is checked by the pawn that has just come to b4; taking it en
  // passant is the only move.
  FenPosition ep = fen("8/3Q4/7R/k7/1Pp5/2K5/8/1R6 b - b3 0 1");
  EXPECT_EQ(in_check(ep.board, BLACK), PAWN);
  EXPECT_EQ(no_legal_move(BLACK, ep.board, PAWN, 1, 5), 0);
  EXPECT_EQ(no_legal_move(BLACK, ep.board, PAWN, -1, -1), 1);

  // Double check by knight and rook: only the king may move, to d8, d7 or f8.
  FenPosition twice = fen("4k3/8/3N4/8/8/b7/8/4R1K1 b - - 0 1");
  EXPECT_EQ(no_legal_move(BLACK, twice.board, KNIGHT, -1, -1), 0);
  FenPosition boxed = fen("3rkr2/3p1p2/3N4/8/8/b7/8/4R1K1 b - - 0 1");
  EXPECT_EQ(no_legal_move(BLACK, boxed.board, KNIGHT, -1, -1), 1);
}

TEST(NoLegalMove, PawnOrKnightCheckTriesOnlyCapturesOfThatKind) {
  // With check kind 3 the quiet pawn and knight moves of the initial
  // position are not tried, and the boxed-in king has no move.
  FenPosition p = fen(START);
  EXPECT_EQ(no_legal_move(WHITE, p.board, KNIGHT, -1, -1), 1);
  EXPECT_EQ(no_legal_move(WHITE, p.board, BISHOP, -1, -1), 0);
}

TEST(NoLegalMove, LeavesTheBoardAsItWas) {
  FenPosition p = fen("8/3Q4/7R/k7/1Pp5/2K5/8/1R6 b - b3 0 1");
  Board before = p.board;
  no_legal_move(BLACK, p.board, PAWN, 1, 5);
  no_legal_move(BLACK, p.board, -1, -1, -1);
  EXPECT_EQ(std::memcmp(&before, &p.board, sizeof before), 0);
}

TEST(CanCastle, NeedsRightPiecesEmptySquaresAndSafeSquares) {
  struct Case {
    const char *fen;
    int side, kind, ks, qs, result;
  } cases[] = {
      {START, WHITE, 1, 1, 1, 0},
      {START, WHITE, 2, 1, 1, 0},
      {START, BLACK, 1, 1, 1, 0},
      {START, BLACK, 2, 1, 1, 0},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, 1, 1, 0, 1},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, 1, 0, 1, 0},       // no right
      {"4kr2/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, 1, 1, 0, 0},      // f1 attacked
      {"4k2r/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, 1, 1, 0, 1},      // h8 rook stops at h1
      {"4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, 1, 1, 0, 0},     // g1 attacked
      {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", WHITE, 1, 1, 0, 0},      // g1 occupied
      {"4k3/8/8/8/8/8/8/4KR2 w K - 0 1", WHITE, 1, 1, 0, 0},       // no rook on h1
      {"4r1k1/8/8/8/8/8/8/4K2R w K - 0 1", WHITE, 1, 1, 0, 0},     // in check
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", WHITE, 2, 0, 1, 1},
      {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", WHITE, 2, 0, 1, 0},      // b1 occupied
      {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", WHITE, 2, 0, 1, 1},     // only b1 attacked
      {"2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", WHITE, 2, 0, 1, 0},     // c1 attacked
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", BLACK, 1, 1, 1, 1},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", BLACK, 2, 1, 1, 1},
      {"r3k2r/8/8/8/8/8/8/3RK3 b kq - 0 1", BLACK, 2, 1, 1, 0},    // d8 attacked
      {"r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", BLACK, 1, 1, 1, 0},    // f8 attacked
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", 3, 1, 1, 1, -1},
  };
  for (const Case &c : cases) {
    FenPosition p = fen(c.fen);
    Board before = p.board;
    EXPECT_EQ(can_castle(c.side, c.kind, p.board, c.ks, c.qs), c.result) << c.fen << " kind " << c.kind;
    EXPECT_EQ(std::memcmp(&before, &p.board, sizeof before), 0) << c.fen;
  }
}
