// The FEN reader that tools and tests set up positions with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/perft.h"
#include "board/setup.h"

// Feeds FEN text to read_fen and inspects the FenPosition it fills: board with counters, side,
// castling flags, last move and clocks. Valid records are checked field by field, and malformed
// ones must return false without touching the result. The last test edits valid records at random
// and runs perft on those still accepted, so that a position the reader lets through is also one
// the move code can play on.
TEST(ReadFen, InitialPositionWithEveryCounter) {
  FenPosition p{};
  ASSERT_TRUE(read_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", p));
  Board start = reset_board();
  count_pieces(start);
  count_pawn_files(start);
  // The whole Board is compared, counters included, so the reference needs both recounts first;
  // reset_board alone leaves them at zero.
  EXPECT_EQ(std::memcmp(&start, &p.board, sizeof start), 0);
  EXPECT_EQ(piece_count(p.board, BLACK, KNIGHT), 2);
  EXPECT_EQ(pawn_count(p.board, WHITE, 7), 1);
  EXPECT_EQ(p.side_to_move, WHITE);
  for (int f : p.castle.flag) EXPECT_EQ(f, 1);
  // A from_file of -1 means no previous move is known; callers turn it into a null pointer before
  // generating moves.
  EXPECT_EQ(p.last_move.from_file, -1);
  EXPECT_EQ(p.halfmove_clock, 0);
  EXPECT_EQ(p.fullmove_number, 1);
}

TEST(ReadFen, FieldsAfterThePlacement) {
  FenPosition p{};
  ASSERT_TRUE(read_fen("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", p));
  // Flags run White kingside, White queenside, then the same pair for Black.
  EXPECT_EQ(p.castle.flag[0], 1);
  EXPECT_EQ(p.castle.flag[1], 1);
  EXPECT_EQ(p.castle.flag[2], 0);
  EXPECT_EQ(p.castle.flag[3], 0);
  EXPECT_EQ(p.halfmove_clock, 1);
  EXPECT_EQ(p.fullmove_number, 8);
  EXPECT_EQ(king_file(p.board, BLACK), 5);
  EXPECT_EQ(king_row(p.board, BLACK), 0);
  EXPECT_TRUE(board_is_consistent(p.board));

  // Four fields: the counters take their start values.
  ASSERT_TRUE(read_fen("4k3/8/8/8/8/8/8/4K3 b - -", p));
  // The same p still held Black's counters from the record above, 1 and 8, and White's two rights,
  // so a field left unwritten would show here.
  EXPECT_EQ(p.side_to_move, BLACK);
  EXPECT_EQ(p.halfmove_clock, 0);
  EXPECT_EQ(p.fullmove_number, 1);
  for (int f : p.castle.flag) EXPECT_EQ(f, 0);
}

// The square names the one passed over, so the move is rebuilt around it: d6 is row 2, giving
// d7-d5 from row 1 to row 3. The castle, ep and promote fields must be 0, since ep_options refuses
// a last move marked as a castle or an en passant capture.
TEST(ReadFen, EnPassantSquareBecomesTheDoubleStepJustPlayed) {
  FenPosition p{};
  ASSERT_TRUE(read_fen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", p));
  EXPECT_EQ(p.last_move.from_file, 3);
  EXPECT_EQ(p.last_move.from_row, 1);
  EXPECT_EQ(p.last_move.to_file, 3);
  EXPECT_EQ(p.last_move.to_row, 3);
  EXPECT_EQ(p.last_move.castle, 0);
  EXPECT_EQ(p.last_move.ep, 0);
  EXPECT_EQ(p.last_move.promote, 0);
  ASSERT_TRUE(read_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", p));
  EXPECT_EQ(p.last_move.from_row, 6);
  EXPECT_EQ(p.last_move.to_row, 4);
  EXPECT_EQ(p.last_move.to_file, 4);
}

TEST(ReadFen, RefusesMalformedText) {
  // The entries go through the record in order: field count, placement, side, castling letters, en
  // passant square, counters. An en passant square must fit the board: the stepped pawn stands
  // beyond it, the square itself is empty and the other side is to move.
  const char *bad[] = {
      nullptr,
      "",
      "   ",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",                  // one field
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",           // three
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",       // five
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 x",   // seven
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",              // seven ranks
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",   // nine
      "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",    // nine squares
      "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",      // seven squares
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1x",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKXNR w KQkq - 0 1",     // unknown letter
      "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",     // no black king
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w KQkq - 0 1",     // two white kings
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",    // no pawn on e4
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1",  // wrong side to move
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e4 0 1",
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq i3 0 1",
      "rnbqkbnr/pppppppp/8/8/4P3/4N3/PPPP1PPP/RNBQKB1R b KQkq e3 0 1",  // e3 not passed over
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 x",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 12345678901",
      "rnbqkbnr//8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  };
  for (const char *text : bad) {
    FenPosition p{};
    // 77 appears in none of the records, so it survives only if a refusal leaves this field
    // unwritten.
    p.fullmove_number = 77;
    EXPECT_FALSE(read_fen(text, p)) << (text ? text : "(null)");
    EXPECT_EQ(p.fullmove_number, 77) << "a refused record must leave the result alone";
  }
}

TEST(ReadFen, MutatedRecordsNeverGiveAnInconsistentBoard) {
  // Deterministic mutations of valid records: every accepted one yields a
  // consistent Board on which generation, make and unmake run safely.
  const char *seeds[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
      "8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1",
  };
  const char alphabet[] = "pnbrqkPNBRQK12345678/ -wbKQkqacdefgh36x0";
  unsigned state = 12345;
  // A linear congruential generator with wrapping unsigned arithmetic, so each run repeats the
  // same edits. The high bits are used because the low ones repeat after short cycles. The result
  // lies in 0 to n - 1, and n must not be 0.
  auto next = [&state](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  int accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = seeds[next(4)];
    int edits = 1 + static_cast<int>(next(3));
    // Erasing can empty the text, and next(0) would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      std::size_t at_char = next(static_cast<unsigned>(text.size()));
      // The - 1 leaves out the string's terminating null.
      char c = alphabet[next(sizeof alphabet - 1)];
      switch (next(3)) {
        case 0: text[at_char] = c; break;
        // Insertion goes before an existing character, so nothing is ever appended at the end.
        case 1: text.insert(at_char, 1, c); break;
        default: text.erase(at_char, 1); break;
      }
    }
    FenPosition p{};
    if (!read_fen(text.c_str(), p)) continue;
    ++accepted;
    ASSERT_TRUE(board_is_consistent(p.board)) << text;
    const MoveRec *last = p.last_move.from_file >= 0 ? &p.last_move : nullptr;
    Board before = p.board;
    // The node count is not needed; the call is there to make and unmake two plies, after which
    // the board must match its copy.
    perft(p.board, p.side_to_move, p.castle, last, 2);
    ASSERT_EQ(std::memcmp(&before, &p.board, sizeof before), 0) << text;
  }
  // Keeps the test from passing emptily if nearly every mutation were refused.
  EXPECT_GT(accepted, 100);
}
