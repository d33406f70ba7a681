// The console, coordinate and algebraic forms of a move.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/notation.h"
#include "board/setup.h"
#include "unit/board_fixtures.h"

namespace {

// "e2e4" with optional marks set afterwards by the caller.
MoveRec mv(const char *coords, int captured = 0, int promote = 0) {
  // Files count from a = 0 and rows from the eighth rank = 0, so "e2e4" becomes file 4, row 6 to
  // file 4, row 4. coords needs at least four characters. Marks not passed in, such as castle, ep,
  // check and score, stay 0 from the value initialisation.
  MoveRec m{};
  m.from_file = coords[0] - 'a';
  m.from_row = '8' - coords[1];
  m.to_file = coords[2] - 'a';
  m.to_row = '8' - coords[3];
  m.captured = captured;
  m.promote = promote;
  return m;
}

// The king's own squares are filled in too: the e-file to the g-file for kind 1, to the c-file for
// any other kind. Row 7 is White's back rank, row 0 Black's.
MoveRec castling(int kind, int row) {
  MoveRec m{};
  m.from_file = 4;
  m.from_row = row;
  m.to_file = kind == 1 ? 6 : 2;
  m.to_row = row;
  m.castle = kind;
  return m;
}

// GoogleTest allows one stdout capture at a time, so print must not start another.
template <typename F>
std::string output_of(F print) {
  testing::internal::CaptureStdout();
  print();
  return testing::internal::GetCapturedStdout();
}

const char *const INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST(Notation, PrintmoveForms) {
  MoveRec ep = mv("e5d6", -1);
  ep.ep = -1;
  // A from_file of -1 marks a record without a move; the zeroed fields alone would read as a8 to
  // a8.
  MoveRec empty{};
  empty.from_file = -1;
  struct Case {
    MoveRec m;
    const char *text;
  } cases[] = {
      {mv("e2e4"), "E2 - E4"},         {mv("e4d5", -1), "E4 x D5"},     {ep, "E5 x D6"},
      {mv("c7d8", -4, 3), "PxD8(N)"},  {mv("e7e8", 0, 5), "P-E8(Q)"},   {mv("b2b1", 0, -2), "P-B1(R)"},
      {castling(1, 7), "0-0    "},     {castling(2, 0), "0-0-0  "},     {castling(3, 7), "ERROR IN PRINTMOVE!"},
      {empty, "......."},
  };
  // Every text except the error message is seven characters wide, so the spaces after castling are
  // part of the expectation. Promotions leave out the start square, and the sign of promote is
  // dropped: -2 gives R.
  for (const Case &c : cases) EXPECT_EQ(output_of([&] { printmove(&c.m); }), c.text);
  EXPECT_EQ(output_of([] { printmove(nullptr); }), "");
}

TEST(Notation, CoordinateForms) {
  MoveRec check = mv("d1h5");
  check.check = 1;
  MoveRec mate = mv("d1h5");
  mate.check = 1;
  // Only the score separates this record from check above; with check set in both, it turns the +
  // into #.
  mate.score = 49999999;
  MoveRec empty{};
  empty.from_file = -1;
  struct Case {
    MoveRec m;
    const char *text;
  } cases[] = {
      {mv("e2e4"), "e2e4"},           {mv("e7e8", 0, 3), "e7e8n"},    {mv("d2c1", 4, -2), "d2c1r"},
      {mv("a7a8", 0, 5), "a7a8q"},    {mv("g2g1", 0, -4), "g2g1b"},   {castling(1, 7), "e1g1"},
      {castling(2, 7), "e1c1"},       {castling(1, 0), "e8g8"},       {castling(2, 0), "e8c8"},
      {check, "d1h5+"},               {mate, "d1h5#"},                {empty, "..."},
  };
  // Castling comes out as the king's two squares, so kind 1 on row 0 prints e8g8. Captures get no
  // mark, as d2c1r with captured 4 shows, and promotion letters are lower case for both colours.
  for (const Case &c : cases) EXPECT_EQ(output_of([&] { print_coord(&c.m); }), c.text);
  EXPECT_EQ(output_of([] { print_coord(nullptr); }), "");
}

TEST(Notation, SameMoveReadsPieceMovesAndDisambiguation) {
  struct Case {
    const char *position;
    const char *move;
    const char *text;
    int expected;
  } cases[] = {
      {INITIAL, "g1f3", "Nf3", 1},   {INITIAL, "g1f3", "Nf3+", 1},  {INITIAL, "g1f3", "Ngf3", 1},
      {INITIAL, "g1f3", "N1f3", 1},  {INITIAL, "g1f3", "Ng3", 0},   {INITIAL, "g1f3", "Nhf3", 0},
      {INITIAL, "g1f3", "N2f3", 0},  {INITIAL, "g1f3", "Nf3!?", 0}, {INITIAL, "g1f3", "Nf3#", 1},
      {INITIAL, "e2e4", "e4", 1},    {INITIAL, "e2e4", "e3", 0},    {INITIAL, "e2e4", "Pe4", 0},
      // two knights reach d2
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2", 1},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nd2", 1},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nfd2", 0},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nbd2", 0},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nd2", 1},
      // captures come from the Board
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5", 1},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5+", 1},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "xd5", 0},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "d5", 0},
      {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Nxe5", 1},
      {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Ne5", 0},
      {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Nfxe5", 1},
      {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Ngxe5", 0},
      {"8/8/8/8/8/8/3qk3/K7 b - - 0 1", "d2d1", "Qd1#", 1},
      // three queens reach e1: file and rank both
      {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1", 1},
      {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1+", 1},
      {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h1e1", "Qh4e1", 0},
      {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h1e1", "Qh1e1", 1},
  };
  // Piece, target square and capture mark must agree. For a piece move the start file or rank may
  // be left out but must be right when given: Nd2 fits both b1d2 and f3d2, Nbd2 only the first. A
  // trailing + or # is accepted even when the move gives no check, as with Nf3+ from the initial
  // position.
  for (const Case &c : cases) {
    Board b = fen(c.position).board;
    // captured stays 0 here, so the x in exd5 or Nxe5 has to be judged by the piece standing on
    // the target square of b.
    MoveRec m = mv(c.move);
    EXPECT_EQ(same_move(&m, c.text, b), c.expected) << c.move << " as " << c.text;
  }
}

TEST(Notation, SameMovePromotionEnPassantAndCastling) {
  Board promo = fen("8/4P3/8/8/8/8/k7/4K3 w - - 0 1").board;
  MoveRec to_knight = mv("e7e8", 0, 3);
  // The letter must follow an equals sign and name the piece in promote: 3 accepts N and refuses
  // Q.
  EXPECT_EQ(same_move(&to_knight, "e8=N", promo), 1);
  EXPECT_EQ(same_move(&to_knight, "e8=N+", promo), 1);
  EXPECT_EQ(same_move(&to_knight, "e8N", promo), 0);
  EXPECT_EQ(same_move(&to_knight, "e8=Q", promo), 0);

  // En passant is written as the capture it is.
  Board ep_board = fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2").board;
  // d6 is empty and captured stays 0, so the nonzero ep is the only field that makes this a
  // capture and calls for the x.
  MoveRec ep = mv("e5d6");
  ep.ep = -1;
  EXPECT_EQ(same_move(&ep, "exd6", ep_board), 1);
  EXPECT_EQ(same_move(&ep, "exd6+", ep_board), 1);
  EXPECT_EQ(same_move(&ep, "d6", ep_board), 0);
  EXPECT_EQ(same_move(&ep, "xd6", ep_board), 0);

  Board castle_board = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1").board;
  MoveRec king_side = castling(1, 7);
  MoveRec queen_side = castling(2, 0);
  // The last text is printmove's padded form, so trailing spaces must not spoil the match.
  for (const char *text : {"o-o", "O-O", "0-0", "O-O+", "0-0    "})
    EXPECT_EQ(same_move(&king_side, text, castle_board), 1) << text;
  // "o-o-o" begins with "o-o", so comparing only the prefix would take queen side for king side.
  // Mixed letters and zeros are refused, and so are the king's squares.
  for (const char *text : {"o-o-o", "O-O-O", "0-0-0", "O-O-0", "Kg1", "e1g1", "O-0"})
    EXPECT_EQ(same_move(&king_side, text, castle_board), 0) << text;
  for (const char *text : {"o-o-o", "O-O-O", "0-0-0"}) EXPECT_EQ(same_move(&queen_side, text, castle_board), 1);
  for (const char *text : {"o-o", "O-O", "0-0"}) EXPECT_EQ(same_move(&queen_side, text, castle_board), 0);
}

TEST(Notation, SameMoveErrorsAndMissingArguments) {
  Board b = fen(INITIAL).board;
  MoveRec from_empty = mv("e4e5");
  // Starting from -1 shows that the value checked below really came from the call.
  int result = -1;
  // e4 is empty in the initial position. The error is printed, yet the result is 1, the same as
  // for a match, so only the output tells them apart.
  EXPECT_EQ(output_of([&] { result = same_move(&from_empty, "e5", b); }), "ERROR 1 IN SAME_MOVE!\n");
  EXPECT_EQ(result, 1);
  MoveRec odd = castling(3, 7);
  EXPECT_EQ(output_of([&] { result = same_move(&odd, "Nf3", b); }), "ERROR 2 IN SAME_MOVE!");
  EXPECT_EQ(result, 1);
  MoveRec m = mv("g1f3");
  EXPECT_EQ(same_move(nullptr, "Nf3", b), 0);
  EXPECT_EQ(same_move(&m, nullptr, b), 0);
  MoveRec off_board = mv("g1f3");
  // Rows run from 0 to 7; a target outside them gives no match.
  off_board.to_row = 9;
  EXPECT_EQ(same_move(&off_board, "Nf3", b), 0);
}

TEST(Notation, AlgebraicShortAndLongForms) {
  MoveRec ep = mv("e5d6");  // en passant, captured word not yet written
  ep.ep = -1;
  MoveRec check = mv("c4f7", -1);
  check.check = 1;
  struct Case {
    MoveRec m;
    int kind;
    const char *text;
  } cases[] = {
      {mv("e2e4"), 1, "e4"},        {mv("e4d5", -1), 1, "exd5"},       {ep, 1, "exd6"},
      {mv("g1f3"), 3, "Nf3"},       {check, 4, "Bxf7+"},               {mv("d7c8", 2, -3), 1, "dxc8=N"},
      {mv("e7e8", 0, 5), 1, "e8=Q"}, {castling(1, 7), 6, "o-o"},        {castling(2, 0), -1, "o-o-o"},
      {mv("e2e4"), -1, "e2e4"},     {mv("e4d5", -1), -1, "e4xd5"},     {mv("e7e8", 0, 5), -1, "e7e8=Q"},
  };
  // The kind picks the letter: none for 1, then R, N, B, Q for 2 to 5. Kind -1 selects the long
  // form with both squares and no letter, though castling reads the same either way.
  for (const Case &c : cases) EXPECT_EQ(san_text(c.m, c.kind, nullptr), c.text);

  std::FILE *out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  write_san(out, mv("g1f3"), 3, nullptr);
  // A stream that was written must be repositioned before it is read, and this also returns to the
  // start of the text.
  std::rewind(out);
  char text[16] = {};
  ASSERT_NE(std::fgets(text, sizeof text, out), nullptr);
  EXPECT_STREQ(text, "Nf3");
  std::fclose(out);
}

TEST(Notation, AlgebraicAddsFileOrRankWhenTwoPiecesReachTheSquare) {
  // The start file is preferred, then the rank, then both. With queens on a1, a3 and c1 all
  // reaching b2, c1 has its file to itself and gives Qcb2; a3 shares the a-file but not its rank
  // and gives Q3b2; a1 shares both and needs Qa1b2.
  struct Case {
    const char *position;
    const char *move;
    int kind;
    const char *text;
  } cases[] = {
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", 3, "Nbd2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", 3, "Nfd2"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", 2, "R1a3"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", 2, "R5a3"},
      // three queens: the one on a1 shares a file and a rank with the others
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", 5, "Qa1b2"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1b2", 5, "Qcb2"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3b2", 5, "Q3b2"},
      // a blocked rook and a pinned knight cannot reach the square
      {"4k3/8/8/R7/8/8/P7/R3K3 w - - 0 1", "a5a3", 2, "Ra3"},
      {"4r1k1/8/8/8/8/8/4N3/4K2N w - - 0 1", "h1g3", 3, "Ng3"},
      {"6k1/8/8/8/8/8/4N3/4K2N w - - 0 1", "h1g3", 3, "Nhg3"},
      // Black pieces, and a capture after the file
      {"r3r1k1/8/8/8/8/8/8/4K3 b - - 0 1", "a8d8", 2, "Rad8"},
      {"4k3/8/8/2p5/8/1N1N4/8/4K3 w - - 0 1", "b3c5", 3, "Nbxc5"},
  };
  for (const Case &c : cases) {
    // This is the position before the move, with the moving piece still on its start square.
    Board b = fen(c.position).board;
    // The captured piece is read from the target square, so b3c5 finds the pawn on c5 and the text
    // gets its x.
    MoveRec m = mv(c.move, at(b, c.move[2] - 'a', '8' - c.move[3]));
    EXPECT_EQ(san_text(m, c.kind, &b), c.text) << c.position << " " << c.move;
  }
  // Without the position nothing can be told apart.
  Board b = fen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1").board;
  EXPECT_EQ(san_text(mv("b1d2"), 3, nullptr), "Nd2");
  // The long form already names the start square, so passing the position adds nothing.
  EXPECT_EQ(san_text(mv("b1d2"), -1, &b), "b1d2");
}
