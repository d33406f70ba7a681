// FEN placements and EPD records read into the program's records, and the
// test of whether a set-up position can be played.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/setup.h"
#include "files/fen.h"

namespace {
// The text runs from rank 8 down to rank 1, so its first letter lands on square 0, a8. Small
// letters are Black and are stored as negative piece codes.
const char *const START_PLACEMENT = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// parse_fen's Board and what it printed.
Board parsed(const char *text, std::string &printed) {
  ::testing::internal::CaptureStdout();
  // The stdout capture opened above must be closed before returning, since gtest refuses to start
  // a second one while the first is running. A test may therefore call this helper several times.
  Board b = parse_fen(text);
  printed = ::testing::internal::GetCapturedStdout();
  return b;
}

// parse_epd's answer, the record and what it printed.
struct Parsed {
  // The number of best moves read, 0 when none were asked for, or -1 for a refused line.
  int result;
  EpdRecord record;
  std::string printed;
};

// With want_best_moves at 0 a line may end after its en-passant field and still succeed; with the
// default of 1 the same line is an error.
Parsed epd(const char *line, int want_best_moves = 1) {
  Parsed p{};
  // The best-move slots are reset before parsing, and a slot that no move fills is expected to
  // read "-" afterwards.
  clear_best_moves(p.record);
  ::testing::internal::CaptureStdout();
  p.result = parse_epd(line, p.record, want_best_moves);
  p.printed = ::testing::internal::GetCapturedStdout();
  return p;
}
}  // namespace

TEST(ParseFen, InitialPlacementGivesTheInitialBoard) {
  std::string printed;
  Board b = parsed(START_PLACEMENT, printed);
  Board start = reset_board();
  // The comparison covers the squares alone, so the king positions and the consistency of the
  // board are checked separately below. Row 7 is rank 1, hence White's king row of 7.
  EXPECT_EQ(std::memcmp(b.sq, start.sq, sizeof b.sq), 0);
  EXPECT_EQ(king_file(b, WHITE), 4);
  EXPECT_EQ(king_row(b, WHITE), 7);
  EXPECT_EQ(king_file(b, BLACK), 4);
  EXPECT_EQ(king_row(b, BLACK), 0);
  EXPECT_TRUE(board_is_consistent(b));
  EXPECT_EQ(printed, "");
}

TEST(ParseFen, ReadsOnlyUpToTheFirstBlank) {
  std::string printed;
  Board b = parsed("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", printed);
  // The arguments are file and then row: (4, 4) is e4 and (4, 6) is e2, the square the pawn left.
  EXPECT_EQ(at(b, 4, 4), PAWN);
  EXPECT_EQ(at(b, 4, 6), 0);
  EXPECT_EQ(printed, "");
}

TEST(ParseFen, SquaresBeyondTheBoardAreReportedAndNeverStored) {
  std::string printed;
  // A ninth square on the second row.
  Board b = parsed("rnbqkbnr/ppppppppq/8/8/8/8/PPPPPPPP/RNBQKBNR", printed);
  // The extra queen would be the ninth square of its row. It is dropped instead of spilling onto
  // the next row, so Black keeps the one queen from the first row.
  EXPECT_EQ(printed, "BAD FEN!\n");
  EXPECT_EQ(piece_count(b, BLACK, QUEEN), 1);
  EXPECT_TRUE(board_is_consistent(b));
  // A ninth row and a long run of pieces: nothing outside the board is written.
  b = parsed("8/8/8/8/8/8/8/4K2k/QQ", printed);
  // One message is printed for each piece that falls outside, here the two queens of the ninth
  // row.
  EXPECT_EQ(printed, "BAD FEN!\nBAD FEN!\n");
  EXPECT_EQ(piece_count(b, WHITE, QUEEN), 0);
  b = parsed("kQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ", printed);
  // The king takes a8 and seven queens fill b8 to h8; the rest of the run has no square.
  EXPECT_EQ(piece_count(b, WHITE, QUEEN), 7);
  // Unknown letters take a square and place nothing; an empty text is an empty board.
  b = parsed("xk6/8/8/8/8/8/8/7K", printed);
  // The x uses up a8, so the king lands on b8, which is file 1, row 0.
  EXPECT_EQ(at(b, 1, 0), -KING);
  EXPECT_EQ(printed, "");
  // Other characters take no square (but are still reported beyond file h).
  b = parsed("-k*7/8/8/8/8/8/8/7K.-", printed);
  // Here the dash and the star use no square, so the king stands on a8 and the 7 completes the
  // row. In the last row the K already fills h1, so the dot and the dash after it give the two
  // messages.
  EXPECT_EQ(at(b, 0, 0), -KING);
  EXPECT_EQ(at(b, 7, 7), KING);
  EXPECT_EQ(printed, "BAD FEN!\nBAD FEN!\n");
  b = parsed("", printed);
  for (std::int32_t sq : b.sq) EXPECT_EQ(sq, 0);
}

TEST(ReadPlacement, StrictAndLenientReadersShareIt) {
  std::int32_t squares[64] = {};
  // Nine pawns in the second row put one piece outside. The reader goes on after it, which is why
  // the White king in the last row is still counted.
  PlacementReport r = read_placement("rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", squares);
  EXPECT_FALSE(r.well_formed);
  EXPECT_EQ(r.outside, 1);
  EXPECT_EQ(r.white_kings, 1);
  // A second, zeroed array keeps squares stored by the first call out of this one.
  std::int32_t fresh[64] = {};
  r = read_placement(START_PLACEMENT, fresh);
  EXPECT_TRUE(r.well_formed);
  EXPECT_EQ(r.outside, 0);
}

TEST(ParseEpd, FieldsAndBestMoves) {
  // The kings stand on a1 and c1, so Kb1 is not a legal move. It is accepted all the same, because
  // best moves are kept as text and not tried on a board.
  Parsed p = epd("8/8/8/8/8/8/8/K1k5 w - - bm Kb1;");
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.record.placement, "8/8/8/8/8/8/8/K1k5");
  EXPECT_EQ(p.record.side, 'w');
  EXPECT_EQ(p.record.castling, "-");
  EXPECT_EQ(p.record.en_passant, "-");
  EXPECT_EQ(p.record.best[0], "Kb1");
  EXPECT_EQ(p.record.best[1], "-");
  EXPECT_EQ(p.printed, "");

  p = epd("8/8/8/8/8/8/8/K1k5 w - - bm Kb1 Ka2;");
  EXPECT_EQ(p.result, 2);
  EXPECT_EQ(p.record.best[1], "Ka2");
  p = epd("8/8/8/8/8/8/8/K1k5 w - - bm Kb1  Ka2;");
  // Two blanks enclose an empty word that counts as a move of its own, so Ka2 ends up in slot 2
  // and the result is 3.
  EXPECT_EQ(p.result, 3);
  EXPECT_EQ(p.record.best[1], "");
  EXPECT_EQ(p.record.best[2], "Ka2");
  // "pm" stands for "bm", wherever the operation is.
  p = epd("8/8/8/8/8/8/8/K1k5 b - e3 id \"x\"; pm Kb2;");
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.record.best[0], "Kb2");
  EXPECT_EQ(p.record.en_passant, "e3");
  // Without best moves wanted, the operations are not read.
  p = epd("8/8/8/8/8/8/8/K1k5 w KQ - acd 3;\n", 0);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.record.castling, "KQ");
  // The line end closes the en-passant field and must not become part of it.
  p = epd("8/8/8/8/8/8/8/K1k5 w - -\n", 0);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.record.en_passant, "-");
}

TEST(ParseEpd, EveryMalformedLineHasItsMessage) {
  struct Case {
    const char *line;
    const char *message;
  };
  // The cases cut the line at successively later fields. A line end stops the search for
  // operations, so a bm after it is not found, and it also ends a move list that has not reached
  // its semicolon. After "bm" one blank with nothing behind it still means no best move, while a
  // second blank starts the move data and leads to the other message.
  const Case cases[] = {
      {"", "Bad EPD before side to move."},
      {"8/8/8/8/8/8/8/K1k5", "Bad EPD before side to move."},
      {"8/8/8/8/8/8/8/K1k5 ", "Bad EPD before side to move."},
      {"8/8/8/8/8/8/8/K1k5 w", "Bad EPD before E-P square."},
      {"8/8/8/8/8/8/8/K1k5 w ", "Bad EPD before E-P square."},
      {"8/8/8/8/8/8/8/K1k5 w -", "Bad EPD before E-P square."},
      {"8/8/8/8/8/8/8/K1k5 w - ", "Bad EPD before E-P square."},
      {"8/8/8/8/8/8/8/K1k5 w - -", "Bad EPD before best move."},
      {"8/8/8/8/8/8/8/K1k5 w - -\n", "Bad EPD before best move."},
      {"8/8/8/8/8/8/8/K1k5 w - - acd 5;", "No best move in EPD!"},
      {"8/8/8/8/8/8/8/K1k5 w - - id \"x\";\n bm Kb1;", "No best move in EPD!"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm", "No best move in EPD!"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm ", "No best move in EPD!"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm;\n", "No best move in EPD!"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm  ", "Bad Best Move Data in EPD!\n"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm Kb1", "Bad Best Move Data in EPD!\n"},
      {"8/8/8/8/8/8/8/K1k5 w - - bm Kb1\n;", "Bad Best Move Data in EPD!\n"},
  };
  for (const Case &c : cases) {
    Parsed p = epd(c.line);
    EXPECT_EQ(p.result, -1) << c.line;
    EXPECT_EQ(p.printed, c.message) << c.line;
  }
}

TEST(ParseEpd, OverlongMovesAndTablesAreCutWithAWarning) {
  Parsed p = epd("8/8/8/8/8/8/8/K1k5 w - - bm a1 a2 a3 a4 a5 a6 a7 a8 b1 b2 b3 b4;");
  // Twelve moves are given for ten slots: a1 to a8 fill slots 0 to 7, b1 and b2 fill 8 and 9, and
  // b3 and b4 are dropped with a single warning.
  EXPECT_EQ(p.result, EPD_BEST_MOVES);
  EXPECT_EQ(p.record.best[9], "b2");
  EXPECT_EQ(p.printed, "Warning: more than 10 best moves in EPD; the rest are ignored.\n");

  p = epd("8/8/8/8/8/8/8/K1k5 w - - bm Kb1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx Ka2;");
  EXPECT_EQ(p.result, 2);
  // "Kb1" and sixteen x make the 19 characters that are kept. The tail of the long word is skipped
  // up to the next blank, so Ka2 is still read as the second move and not made out of leftovers.
  EXPECT_EQ(p.record.best[0], "Kb1xxxxxxxxxxxxxxxx");
  EXPECT_EQ(p.record.best[1], "Ka2");
  EXPECT_EQ(p.printed, "Warning: a best move in EPD is longer than 19 characters and was cut short.\n");
}

TEST(PositionFault, RefusesWhatCannotBePlayed) {
  struct Case {
    const char *placement;
    int side;
    const char *fault;  // null: playable
  };
  // The queen on e2 attacks the king on e8 along the open e-file. With White to move that is a
  // fault, because Black would have left the king in check; with Black to move it is an ordinary
  // check. A pawn on an end rank is refused for both colours.
  const Case cases[] = {
      {START_PLACEMENT, WHITE, nullptr},
      {"4k3/8/8/8/8/8/8/8", WHITE, "it needs exactly one king of each colour"},
      {"4k3/8/8/8/8/8/8/3KK3", WHITE, "it needs exactly one king of each colour"},
      {"4k3/8/8/8/8/8/8/4K2p", WHITE, "a pawn stands on the first or last rank"},
      {"P3k3/8/8/8/8/8/8/4K3", BLACK, "a pawn stands on the first or last rank"},
      {"4k3/8/8/8/8/8/4Q3/4K3", WHITE, "the side not to move is in check"},
      {"4k3/8/8/8/8/8/4Q3/4K3", BLACK, nullptr},
  };
  for (const Case &c : cases) {
    std::string printed;
    Board b = parsed(c.placement, printed);
    const char *fault = position_fault(b, c.side);
    if (c.fault == nullptr) EXPECT_EQ(fault, nullptr) << c.placement;
    else EXPECT_STREQ(fault, c.fault) << c.placement;
  }
  // Stalemate can be set up and played, but not searched.
  std::string printed;
  // The queen on f7 covers g8, g7 and h7 without attacking h8, so Black is not in check and cannot
  // move. White has moves in the same position, so a search for White is accepted.
  Board stalemate = parsed("7k/5Q2/6K1/8/8/8/8/8", printed);
  EXPECT_EQ(position_fault(stalemate, BLACK), nullptr);
  EXPECT_STREQ(search_fault(stalemate, BLACK), "the side to move has no legal move");
  EXPECT_EQ(search_fault(stalemate, WHITE), nullptr);
}
