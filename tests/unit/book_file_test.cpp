// The book file: loading messages and item parsing, save and reload, refused
// saves, and the position text that keys the book.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "board/board.h"
#include "board/position_text.h"
#include "book/book.h"
#include "unit/board_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The first four fields of a FEN, without the two move counters, so a position reached at
// different move numbers gets the same key.
const char *const START_KEY = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// The last field names e3 although no black pawn stands ready to take there, so a double step is
// recorded whether or not a capture is possible.
const char *const E4_KEY = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

// Each test works in a fresh folder of its own, where "book.dat" lives.
class BookFile : public ::testing::Test {
 protected:
  // The book is opened by its bare name, so the whole process moves into the new folder and the
  // old one is remembered. mkdtemp fills in the X characters in place, hence a writable string
  // rather than a literal.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnholt-book-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    old_folder_ = fs::current_path();
    fs::current_path(folder_);
  }
  // The order matters: the process leaves the folder before it is deleted, and the owner's rights
  // come back first because a test may have made the folder read-only, which would stop
  // remove_all.
  void TearDown() override {
    fs::current_path(old_folder_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  fs::path folder_, old_folder_;
};

// The temporary stream is closed at the end of the statement, so the content is on disk when this
// returns. Binary mode keeps CR, LF and NUL bytes as given.
void write_book(const std::string &content) { std::ofstream("book.dat", std::ios::binary) << content; }

// Returns the exact bytes, so saved files can be compared whole; an empty file gives an empty
// string.
std::string read_book() {
  std::ifstream in("book.dat", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads "book.dat" and returns what loading printed.
std::string load(Book &book) {
  ::testing::internal::CaptureStdout();
  book = load_book();
  return ::testing::internal::GetCapturedStdout();
}

// Hands back two results: the printed text as the return value and the success flag through
// `saved`.
std::string save(const Book &book, bool &saved) {
  ::testing::internal::CaptureStdout();
  saved = save_book(book);
  return ::testing::internal::GetCapturedStdout();
}

// Rows count down from the eighth rank, so row 6 is rank 2 and e2e4 is (4, 6) to (4, 4). The
// weight of a book move lives in its score word, and promote is signed: positive for White's
// pieces, negative for Black's.
MoveRec book_move(int from_file, int from_row, int to_file, int to_row, int weight, int promote = 0) {
  MoveRec m = test_move(from_file, from_row, to_file, to_row, 0, 0, promote);
  m.score = weight;
  return m;
}

// Compares the six words that the file format carries and leaves out marks such as castle or
// captured, which a reload cannot bring back. The size checks are fatal because the indexing after
// them relies on equal lengths; they end this helper, not the calling test.
void expect_same_book(const Book &a, const Book &b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].text, b[i].text) << "entry " << i;
    ASSERT_EQ(a[i].moves.size(), b[i].moves.size()) << "entry " << i;
    for (std::size_t j = 0; j < a[i].moves.size(); ++j) {
      const MoveRec &x = a[i].moves[j], &y = b[i].moves[j];
      EXPECT_TRUE(x.from_file == y.from_file && x.from_row == y.from_row && x.to_file == y.to_file &&
                  x.to_row == y.to_row && x.promote == y.promote && x.score == y.score)
          << "entry " << i << " move " << j;
    }
  }
}

// A board after moves, set by hand: each step lifts a piece and drops it.
Board board_after(std::initializer_list<MoveRec> moves) {
  Board b = reset_board();
  for (const MoveRec &m : moves) {
    // The drop comes before the lift, since the piece is read from its old square. A piece already
    // on the target is overwritten, and no chess rule is checked.
    at(b, m.to_file, m.to_row) = at(b, m.from_file, m.from_row);
    at(b, m.from_file, m.from_row) = 0;
  }
  return b;
}

const MoveRec E2E4 = book_move(4, 6, 4, 4, 0);
const MoveRec E7E5 = book_move(4, 1, 4, 3, 0);
const MoveRec G1F3 = book_move(6, 7, 5, 5, 0);
// Its rows look like a double step from 6 to 4, so code that tested the rows without the negative
// file would take it for a pawn move.
const MoveRec EMPTY_SLOT = book_move(-1, 6, -1, 4, 0);

}  // namespace

TEST_F(BookFile, MissingFileGivesNoBook) {
  Book book;
  EXPECT_EQ(load(book), "Failed to load opening book \"book.dat\"\n");
  EXPECT_TRUE(book.empty());
}

TEST_F(BookFile, UnreadableBookIsLikeAMissingOne) {
  // A folder under the book's name does exist, and on some systems opening it succeeds while
  // reading fails, so success in opening is not enough to report a loaded book.
  fs::create_directory("book.dat");
  Book book;
  EXPECT_EQ(load(book), "Failed to load opening book \"book.dat\"\n");
  EXPECT_TRUE(book.empty());
}

TEST_F(BookFile, LoadsEntriesInFileOrder) {
  // The entry with Black to move comes first and e7e6 has weight 0, so the test would notice
  // sorting as well as dropping of zero weights.
  write_book(std::string(E4_KEY) + "\ne7e5{12} c7c5{30} e7e6{0}\n" + START_KEY + "\ne2e4{5}\n#END#\n");
  Book book;
  EXPECT_EQ(load(book), "Loading opening book ... 2 Positions Loaded OK\n");
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].text, E4_KEY);
  expect_same_book(book, {{E4_KEY, {book_move(4, 1, 4, 3, 12), book_move(2, 1, 2, 3, 30), book_move(4, 1, 4, 2, 0)}},
                          {START_KEY, {book_move(4, 6, 4, 4, 5)}}});
  // The lookup returns a pointer into the book itself, not a copy, so it lasts only as long as
  // that entry stays in place.
  EXPECT_EQ(find_book_entry(book, START_KEY), &book[1]);
  EXPECT_EQ(find_book_entry(book, "8/8/8/8/8/8/8/8 w - -"), nullptr);
  free_book(book);
  EXPECT_TRUE(book.empty());
}

TEST_F(BookFile, ShapesOfTheFile) {
  struct Case {
    const char *name;
    std::string content;
    std::size_t entries;
    std::size_t moves_of_last;  // moves of the last entry, when there is one
  };
  // Both entries of a case share this key, so a count of 2 also shows that a repeated position is
  // kept as a second entry, not merged.
  const std::string key = START_KEY;
  // A key line opens an entry even if nothing follows it: with the last move line missing there
  // are still 2 entries, the second with 0 moves. An empty move line counts as the entry's move
  // line, so the terminator after it is not taken for moves.
  const Case cases[] = {
      {"only the terminator", "#END#\n", 0, 0},
      {"empty file", "", 0, 0},
      {"no terminator", key + "\ne2e4{1}\n" + key + "\nd2d4{2} c2c4{3}\n", 2, 2},
      {"no terminator, no final line end", key + "\ne2e4{1}", 1, 1},
      {"move line missing at the end", key + "\ne2e4{1}\n" + key + "\n", 2, 0},
      {"any line starting with # ends the book", key + "\ne2e4{1}\n# comment\n" + key + "\nd2d4{1}\n", 1, 1},
      {"empty move line", key + "\n\n#END#\n", 1, 0},
      {"CR LF line ends", key + "\r\ne2e4{1} d2d4{2}\r\n#END#\r\n", 1, 2},
      {"lone CR line ends", key + "\re2e4{1}\r#END#\r", 1, 1},
      {"extra spaces between items", key + "\n  e2e4{1}   d2d4{2}  \n#END#\n", 1, 2},
      {"items without a space between", key + "\ne2e4{1}d2d4{2}\n#END#\n", 1, 2},
      {"leading zeros", key + "\ne2e4{007}\n#END#\n", 1, 1},
  };
  for (const Case &c : cases) {
    // Opening for output truncates, so nothing of the previous case remains in the file.
    write_book(c.content);
    Book book;
    std::string out = load(book);
    EXPECT_EQ(out, "Loading opening book ... " + std::to_string(c.entries) + " Positions Loaded OK\n") << c.name;
    ASSERT_EQ(book.size(), c.entries) << c.name;
    if (!book.empty()) {
      // Comparing the key text also catches a CR left at the end of the line.
      EXPECT_EQ(book.back().text, key) << c.name;
      EXPECT_EQ(book.back().moves.size(), c.moves_of_last) << c.name;
    }
  }
}

TEST_F(BookFile, TheFifthCharacterOfAnItem) {
  // A promotion letter of either colour, or a stray character that stands
  // for no promotion; the "{" follows it.
  write_book(std::string(START_KEY) + "\ne7e8Q{1} a2a1n{2} b7b8R{3} c2c1b{4} e2e4x{5}\n#END#\n");
  Book book;
  EXPECT_EQ(load(book), "Loading opening book ... 1 Positions Loaded OK\n");
  ASSERT_EQ(book.size(), 1u);
  // Capital letters give positive piece codes and small ones negative, so n becomes -KNIGHT. The
  // stray x leaves promote at 0, and the item still counts with its weight 5.
  expect_same_book(book, {{START_KEY,
                           {book_move(4, 1, 4, 0, 1, QUEEN), book_move(0, 6, 0, 7, 2, -KNIGHT),
                            book_move(1, 1, 1, 0, 3, ROOK), book_move(2, 6, 2, 7, 4, -BISHOP),
                            book_move(4, 6, 4, 4, 5)}}});
}

TEST_F(BookFile, MalformedItemsAreSkippedWithAWarning) {
  const std::string key = START_KEY;
  // Each item breaks one part of the form: a square off the board, missing or unclosed braces, a
  // weight that is empty, negative or not a number, or 2147483648, one more than a 32-bit int
  // holds. "#END#" is here because it ends the book at the start of a line, not inside one.
  const char *const bad[] = {"e9e4{1}", "i2e4{1}", "e2e4",          "e2e4{}",     "e2e4{12",
                             "e2e4{1x}", "e2e4{-3}", "e2e4{2147483648}", "e2e4Q5}", "e2\x01\xff{1}",
                             "#END#"};
  for (const char *item : bad) {
    // The bad item sits between two good ones on the fourth line. For "e2e4{12", which never
    // closes, skipping has to stop at the space or c2c4 would be lost too.
    write_book(key + "\nd2d4{7}\n" + key + "\ne2e4{1} " + item + " c2c4{2}\n#END#\n");
    Book book;
    std::string out = load(book);
    // The warning interrupts the progress line, so it starts with a line break and the count
    // follows on a line of its own.
    EXPECT_TRUE(out.rfind("Loading opening book ... \nSkipped malformed book move \"", 0) == 0) << out;
    EXPECT_NE(out.find("\" on line 4 of \"book.dat\"\n2 Positions Loaded OK\n"), std::string::npos) << out;
    ASSERT_EQ(book.size(), 2u) << item;
    expect_same_book(book, {{key, {book_move(3, 6, 3, 4, 7)}},
                            {key, {book_move(4, 6, 4, 4, 1), book_move(2, 6, 2, 4, 2)}}});
  }
}

TEST_F(BookFile, LargestWeightIsKept) {
  write_book(std::string(START_KEY) + "\ne2e4{2147483647}\n#END#\n");
  Book book;
  load(book);
  ASSERT_EQ(book.size(), 1u);
  ASSERT_EQ(book[0].moves.size(), 1u);
  // The largest 32-bit int; one more is refused as malformed in the test above.
  EXPECT_EQ(book[0].moves[0].score, 2147483647);
}

TEST_F(BookFile, LongLinesAreReadWhole) {
  // 2000 moves on one line, far beyond any fixed line buffer.
  std::string line;
  // The weights run from 0 to 1999, so each item can be told from its neighbours. The line comes
  // to 20889 characters: 12000 for squares and braces, 6890 digits and 1999 spaces.
  for (int i = 0; i < 2000; ++i) line += (i ? " " : "") + std::string("e2e4{") + std::to_string(i) + "}";
  write_book(std::string(START_KEY) + "\n" + line + "\n" + E4_KEY + "\ne7e5{1}\n#END#\n");
  Book book;
  EXPECT_EQ(load(book), "Loading opening book ... 2 Positions Loaded OK\n");
  ASSERT_EQ(book.size(), 2u);
  ASSERT_EQ(book[0].moves.size(), 2000u);
  // The last weight proves that the tail of the line arrived, and the entry after it that reading
  // went on at the right place.
  EXPECT_EQ(book[0].moves[1999].score, 1999);
  EXPECT_EQ(book[1].text, E4_KEY);
}

TEST_F(BookFile, SaveWritesTheFormatAndReloadsTheSameList) {
  // Written exactly as a save lays it out: one space between items and an empty line for an entry
  // without moves. That lets the round trip be compared byte for byte.
  const std::string file = std::string(E4_KEY) + "\ne7e5{12} c7c5{30} e7e6{0}\n" + START_KEY + "\n\n" +
                           "8/4P3/8/8/8/8/4p3/8 w - -\ne7e8Q{1} e7e8N{0} e2e1q{3} e2e1b{4} e7e8R{5}\n#END#\n";
  write_book(file);
  Book book;
  load(book);
  ASSERT_EQ(book.size(), 3u);
  // With the loaded file gone, whatever is read back must come from the save.
  fs::remove("book.dat");
  bool saved = false;
  EXPECT_EQ(save(book, saved), "");
  EXPECT_TRUE(saved);
  EXPECT_EQ(read_book(), file);
  // The save goes through this temporary name, which must not outlive a successful save.
  EXPECT_FALSE(fs::exists("book.dat.tmp"));
  Book again;
  load(again);
  expect_same_book(again, book);
}

TEST_F(BookFile, AddedMovesAreSavedWithOnlyTheirSquaresPromotionAndWeight) {
  // A move learned from a game is a full copy of its record.
  MoveRec learned = book_move(6, 0, 5, 2, 1);
  // These marks have no place in the file format; the line expected below holds just g8f6 and its
  // weight.
  learned.castle = 1;
  learned.captured = -3;
  learned.check = 1;
  Book book = {{E4_KEY, {learned}}};
  bool saved = false;
  save(book, saved);
  EXPECT_TRUE(saved);
  EXPECT_EQ(read_book(), std::string(E4_KEY) + "\ng8f6{1}\n#END#\n");
}

TEST_F(BookFile, ArbitraryContentLoadsAndSavesStably) {
  // Whatever the file holds, loading does not fail, and what a save writes
  // reloads without a warning as the same list.
  std::mt19937 random(7);
  // Fragments of the format make near-valid files far more likely than random bytes would. The NUL
  // is built with an explicit length because a plain literal would end at it and add nothing.
  const std::string pieces[] = {START_KEY, "e2e4{1}", "e7e8q{9}", " ", "\n", "\r", "\r\n", "#END#", "{", "}",
                                "99999999999", "e2", std::string(1, '\0'), "\xff\xfe", "#"};
  for (int round = 0; round < 300; ++round) {
    std::string content;
    // From 0 to 39 pieces, so empty files occur as well.
    int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      if (random() % 4 == 0) content += static_cast<char>(random() % 256);
      else content += pieces[random() % std::size(pieces)];
    }
    write_book(content);
    Book book;
    std::string out = load(book);
    // Only the start is compared here, since warnings may follow it. The second load is compared
    // whole, which leaves no room for a warning.
    EXPECT_TRUE(out.rfind("Loading opening book ... ", 0) == 0) << round;
    bool saved = false;
    save(book, saved);
    ASSERT_TRUE(saved) << round;
    Book again;
    EXPECT_EQ(load(again), "Loading opening book ... " + std::to_string(book.size()) + " Positions Loaded OK\n")
        << round;
    expect_same_book(again, book);
  }
}

TEST_F(BookFile, RefusedSaveKeepsTheOldBook) {
  const std::string old_file = std::string(START_KEY) + "\ne2e4{1}\n#END#\n";
  // Differs from the old file in both weight and number of moves, so even a partial overwrite
  // would show.
  Book changed = {{START_KEY, {book_move(4, 6, 4, 4, 2), book_move(3, 6, 3, 4, 1)}}};

  // The place of the temporary file is taken, so nothing can be written.
  write_book(old_file);
  fs::create_directory("book.dat.tmp");
  // Set to true beforehand, so the false checked below must come from the save.
  bool saved = true;
  EXPECT_EQ(save(changed, saved), "Failed to save opening book \"book.dat\"\n");
  EXPECT_FALSE(saved);
  EXPECT_EQ(read_book(), old_file);
  // A failed save must not clear away something it did not create itself.
  EXPECT_TRUE(fs::is_directory("book.dat.tmp"));
  fs::remove("book.dat.tmp");

  // The book's own name is a folder: the written file cannot replace it,
  // and nothing is left behind.
  fs::remove("book.dat");
  fs::create_directory("book.dat");
  // The file inside would reveal a save that made room by deleting the folder.
  std::ofstream("book.dat/inside") << "kept";
  saved = true;
  EXPECT_EQ(save(changed, saved), "Failed to save opening book \"book.dat\"\n");
  EXPECT_FALSE(saved);
  EXPECT_TRUE(fs::is_directory("book.dat"));
  EXPECT_TRUE(fs::exists("book.dat/inside"));
  // Here the temporary file could be written and only the last step failed, so the save has to
  // remove it again.
  EXPECT_FALSE(fs::exists("book.dat.tmp"));
  fs::remove_all("book.dat");

  // A read-only folder (permissions stop everyone but the superuser).
  if (geteuid() != 0) {
    write_book(old_file);
    // Without the write right no file can be created or renamed in the folder, while reading what
    // is there still works.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    saved = true;
    EXPECT_EQ(save(changed, saved), "Failed to save opening book \"book.dat\"\n");
    EXPECT_FALSE(saved);
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(read_book(), old_file);
  }
}

TEST(PositionText, KeysAfterOpeningMoves) {
  struct Case {
    const char *name;
    Board board;
    int side;
    const MoveRec *last;
    const char *key;
  };
  const Case cases[] = {
      {"start", reset_board(), WHITE, nullptr, START_KEY},
      {"1. e4", board_after({E2E4}), BLACK, &E2E4, E4_KEY},
      {"1. e4 e5", board_after({E2E4, E7E5}), WHITE, &E7E5,
       "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6"},
      {"1. Nf3", board_after({G1F3}), BLACK, &G1F3, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"},
      // The last move must be the double step of the pawn now on its square.
      {"1. e4 with e4 empty", board_after({E2E4, book_move(4, 4, 4, 3, 0)}), BLACK, &E2E4,
       "rnbqkbnr/pppppppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR b KQkq -"},
      // A history slot marked empty is no move, whatever its other words.
      {"an empty history slot", reset_board(), BLACK, &EMPTY_SLOT,
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"},
  };
  // Default castling rights give KQkq in each key. The en passant square is the one the pawn
  // skipped: from row 6 to row 4 it is row 5, so e3. Castling and side are passed in, as the board
  // holds pieces only.
  for (const Case &c : cases)
    EXPECT_EQ(make_fen(c.board, c.side, CastleRights{}, c.last), c.key) << c.name;
}

TEST(PositionText, CastlingField) {
  // There are no rooks on this board, so the castling field must follow the rights alone.
  Board empty{};
  at(empty, 4, 7) = KING;
  at(empty, 4, 0) = -KING;
  struct Case {
    CastleRights rights;
    const char *key;
  };
  // The flags stand in the order K, Q, k, q. The last two cases are opposites, so a swapped pair
  // of flags would show up.
  const Case cases[] = {
      {{{0, 0, 0, 0}}, "4k3/8/8/8/8/8/8/4K3 w - -"},
      {{{1, 0, 0, 1}}, "4k3/8/8/8/8/8/8/4K3 w Kq -"},
      {{{0, 1, 1, 0}}, "4k3/8/8/8/8/8/8/4K3 w Qk -"},
  };
  for (const Case &c : cases) EXPECT_EQ(make_fen(empty, WHITE, c.rights, nullptr), c.key);
}
