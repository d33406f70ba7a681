// Files cut short at every byte: a saved game, a book and a PGN file. Each
// cut file is refused or read partially (never more than the whole file
// holds, never something it does not hold), and nothing goes wrong reading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/makemove.h"
#include "book/book.h"
#include "files/pgn_import.h"
#include "files/saved_games.h"
#include "unit/board_fixtures.h"

namespace fs = std::filesystem;

namespace {

bool same_book_move(const MoveRec &a, const MoveRec &b) { return moves_alike(&a, &b) == 1 && a.score == b.score; }

bool same_plies(const MoveRec &a, const MoveRec &b) {
  return a.from_file == b.from_file && a.from_row == b.from_row && a.to_file == b.to_file && a.to_row == b.to_row &&
         a.castle == b.castle && a.ep == b.ep && a.promote == b.promote;
}

// 1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O, made on a board so that the
// captured pieces and the rights are the program's own.
struct Game {
  SavedGameState state;
  std::vector<MoveRec> plies;
};

Game sample_game() {
  Game g;
  g.plies = {test_move(4, 6, 4, 4), test_move(4, 1, 4, 3), test_move(6, 7, 5, 5), test_move(1, 0, 2, 2),
             test_move(5, 7, 2, 4), test_move(5, 0, 2, 3), test_move(4, 7, 6, 7)};
  g.plies.back().castle = 1;
  Board b = reset_board();
  count_pieces(b);
  int side = WHITE;
  for (MoveRec &m : g.plies) {
    make_move(b, &m, side);
    g.state.castle = rights_after(g.state.castle, m);
    side = opponent(side);
  }
  std::memcpy(g.state.squares, b.sq, sizeof b.sq);
  g.state.side_to_move = side;
  g.state.move_number = 4;
  return g;
}

}  // namespace

TEST(CutFiles, SavedGameCutAnywhereIsRefused) {
  const Game g = sample_game();
  const std::string whole =
      format_saved_game(g.state.squares, g.state, g.state.castle, g.plies.data(), static_cast<int>(g.plies.size()));
  LoadedGame read;
  {
    std::istringstream in(whole);
    ASSERT_EQ(read_saved_game(in, read), "");
    ASSERT_EQ(read.plies.size(), g.plies.size());
  }
  // The last line has no line end, so every cut loses part of a number or of
  // the last ply's brackets: the file is damaged and the game stays as it was.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::istringstream in(whole.substr(0, n));
    LoadedGame cut;
    EXPECT_NE(read_saved_game(in, cut), "") << "cut after " << n << " bytes:\n" << whole.substr(0, n);
  }
}

TEST(CutFiles, BookCutAnywhereKeepsWhatWasWhole) {
  const std::string whole =
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
      "e2e4{12} d2d4{105} g1f3{0}\n"
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n"
      "e7e5{12} c7c5{30}\n"
      "8/P7/8/8/8/8/8/k1K5 w - -\n"
      "a7a8Q{3} a7a8N{0}\n"
      "#END#\n";
  const fs::path old_folder = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "varnholt-cut-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::current_path(pattern);
  auto load = [](const std::string &content) {
    std::ofstream("book.dat", std::ios::binary | std::ios::trunc) << content;
    ::testing::internal::CaptureStdout();
    Book book = load_book();
    ::testing::internal::GetCapturedStdout();
    return book;
  };
  const Book full = load(whole);
  ASSERT_EQ(full.size(), 3u);
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE("cut after " + std::to_string(n) + " bytes");
    const Book cut = load(whole.substr(0, n));
    ASSERT_LE(cut.size(), full.size());
    // Every entry read is the whole file's entry or, for the last one, the
    // part of it the cut left: a shorter text or fewer moves, never others.
    for (std::size_t i = 0; i < cut.size(); ++i) {
      const BookNode &c = cut[i], &f = full[i];
      const bool last = i + 1 == cut.size();
      EXPECT_TRUE(c.text == f.text || (last && f.text.compare(0, c.text.size(), c.text) == 0)) << c.text;
      ASSERT_LE(c.moves.size(), f.moves.size());
      if (!last) {
        EXPECT_EQ(c.moves.size(), f.moves.size());
      }
      for (std::size_t k = 0; k < c.moves.size(); ++k) EXPECT_TRUE(same_book_move(c.moves[k], f.moves[k]));
    }
  }
  fs::current_path(old_folder);
  fs::remove_all(pattern);
}

TEST(CutFiles, PgnCutAnywhereGivesNothingOrTheGameSoFar) {
  const std::string whole =
      "[Event \"Sample\"]\n[Result \"1-0\"]\n\n"
      "1. e4 e5 2. Nf3 {A comment {with one inside}} Nc6 3. Bb5 $1 a6 (3... Nf6 4. O-O)\n"
      "4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 1-0\n\n"
      "[Event \"Fool\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n";
  auto parse = [](const std::string &text, std::vector<PgnGame> &games) {
    std::istringstream in(text);
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 4 && in.peek() != std::char_traits<char>::eof(); ++i) {
      std::optional<PgnGame> g = parse_pgn_game(in);
      if (g) games.push_back(*g);
    }
    ::testing::internal::GetCapturedStdout();
  };
  std::vector<PgnGame> full;
  parse(whole, full);
  ASSERT_EQ(full.size(), 2u);
  ASSERT_EQ(full[0].moves.size(), 20u);
  ASSERT_EQ(full[1].moves.size(), 4u);
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE("cut after " + std::to_string(n) + " bytes");
    std::vector<PgnGame> cut;
    parse(whole.substr(0, n), cut);
    ASSERT_LE(cut.size(), full.size());
    // The first game is whole before the second begins, so the games read
    // are the file's, in order, the last perhaps only up to the cut.
    for (std::size_t i = 0; i < cut.size(); ++i) {
      const PgnGame &g = cut[i], &f = full[i];
      ASSERT_LE(g.moves.size(), f.moves.size());
      for (std::size_t k = 0; k < g.moves.size(); ++k) EXPECT_TRUE(same_plies(g.moves[k], f.moves[k])) << k;
    }
  }
}
