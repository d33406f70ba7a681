// "annotate" and "study": the questions, the verdicts for book moves,
// zero-score moves and the book's own proposals, the annotation file, what
// study teaches the book (and what it leaves alone), and a searched move.
// Books that know the moves keep the runs free of timed searches.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/makemove.h"
#include "board/position_text.h"
#include "book/book.h"
#include "e2e/run.h"
#include "files/pgn_import.h"

namespace {

// The position text before each ply of a game, and the ply in coordinates.
struct Line {
  std::vector<std::string> keys;
  std::vector<std::string> moves;
};

// `tags` may hold a FEN tag to start from.
Line line_of(const std::string &move_text, const std::string &tags = "") {
  std::istringstream in("[Event \"x\"]\n" + tags + "\n" + move_text + "\n");
  std::optional<PgnGame> game = parse_pgn_game(in);
  EXPECT_TRUE(game) << move_text;
  Line line;
  if (!game) return line;
  Board b = game->start.board;
  CastleRights rights = game->start.castle;
  int side = game->start.side;
  for (std::size_t i = 0; i < game->moves.size(); ++i) {
    MoveRec m = game->moves[i];
    line.keys.push_back(make_fen(b, side, rights, i > 0 ? &game->moves[i - 1] : game->start.last_move()));
    line.moves.push_back(std::string{static_cast<char>('a' + m.from_file), static_cast<char>('8' - m.from_row),
                                     static_cast<char>('a' + m.to_file), static_cast<char>('8' - m.to_row)});
    make_move(b, &m, side);
    rights = rights_after(rights, m);
    side = opponent(side);
  }
  return line;
}

std::string entry(const std::string &key, const std::string &items) { return key + "\n" + items + "\n"; }

const std::string RUY = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6";
const Line RUY_LINE = line_of(RUY);
std::string pgn(const std::string &result, const std::string &moves) {
  return "[Event \"e\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
}

// Known: e4, e5 with weight 0, Nf3; for Black's second move the book has
// only Nf6; Bb5 (position 4) only when `with_bb5`; a6.
std::string ruy_book(bool with_bb5) {
  const std::vector<std::string> &k = RUY_LINE.keys;
  return entry(k[0], "e2e4{5}") + entry(k[1], "e7e5{0} c7c5{2}") + entry(k[2], "g1f3{2}") +
         entry(k[3], "g8f6{1}") + (with_bb5 ? entry(k[4], "f1b5{1}") : "") + entry(k[5], "a7a6{1}") + "#END#\n";
}

RunOptions folder_with(std::vector<std::pair<std::string, std::string>> files) {
  RunOptions o;
  o.files = std::move(files);
  o.keep_folder = true;
  return o;
}

int occurrences(const std::string &text, const std::string &part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::string HEADER_1S = "Varnholt Game Annotation\nVarnholt Version 8.0, 1 Seconds per Move\n\n";
const std::string HEADER_0S = "Varnholt Game Annotation\nVarnholt Version 8.0, 0 Seconds per Move\n\n";

}  // namespace

TEST(Annotate, BookMovesZeroScoreMovesAndTheBooksProposalWithoutASearch) {
  RunResult r = run_program("annotate\nruy\n1\ny\nruy\nquit\n",
                            folder_with({{"ruy.pgn", pgn("1/2-1/2", RUY)}, {"book.dat", ruy_book(true)}}));
  EXPECT_TRUE(contains_in_order(
      r.out, {"\nDirectory of *.pgn Files\n\nruy.pgn\n\nPlease Input Name:-Importing ... OK\nGame Loaded OK!\n"
              "Maximum Thinking Time per Move (s) : Annotate to a file? [Y/N] : \nDirectory of *.ann Files\n\n"
              "\nPlease Input Name:-",
              "\nNow Analysing White's Move Number 1; E2 - E4\n", "\nCurrent Position\n",
              "Varnholt found this move in its opening book!\n",
              "\nNow Analysing Black's Move Number 1; E7 - E5\n",
              "Varnholt found this move in its opening book with a zero score!\n",
              "\nNow Analysing Black's Move Number 2; B8 - C6\n",
              "Varnholt Disagrees with the move played!\nSuggested Best Move = G8 - F6  (Book Move)\n",
              "\nNow Analysing Black's Move Number 3; A7 - A6\n", "Varnholt found this move in its opening book!\n",
              "Saving Opening Book!\nOpening Book Saved OK!\n", GOODBYE}));
  EXPECT_EQ(r.out.find("Nodes="), std::string::npos);
  EXPECT_EQ(read_file(r.folder + "/ruy.ann"), HEADER_1S +
                                                  "1. e2e4  (Book Move)\n"
                                                  "   e7e5  (Zero Score Book Move)\n"
                                                  "2. g1f3  (Book Move)\n"
                                                  "   b8c6  { g8f6  (Book Move) }\n"
                                                  "3. f1b5  (Book Move)\n"
                                                  "   a7a6  (Book Move)\n");
  // Annotation changes nothing in the book, but writes it back.
  EXPECT_EQ(read_file(r.folder + "/book.dat"), ruy_book(true));
  remove_folder(r.folder);
}

TEST(Annotate, AllGamesOfAFileGoToOneAnnotationFile) {
  const Line l = line_of("1. e4 e5");
  const std::string book = entry(l.keys[0], "e2e4{1}") + entry(l.keys[1], "e7e5{1}") + "#END#\n";
  const std::string game = pgn("1-0", "1. e4 e5");
  RunResult r = run_program("annotate\nthree\n4\n0\n1\nY\nthree.ann\nquit\n",
                            folder_with({{"three.pgn", game + game + game}, {"book.dat", book}}));
  EXPECT_TRUE(contains_in_order(
      r.out, {"Importing ... OK\nLoad Which Game Number? [1-3, 0=all] : Load Which Game Number? [1-3, 0=all] : "
              "Game 1 Loaded OK!\n",
              "\n\nGame 2 Loaded OK!\n=================\n\n", "\n\nGame 3 Loaded OK!\n=================\n\n",
              "Saving Opening Book!\n"}));
  const std::string moves = "1. e2e4  (Book Move)\n   e7e5  (Book Move)\n";
  EXPECT_EQ(read_file(r.folder + "/three.ann"),
            HEADER_1S + "Game 1\n\n" + moves + "\nGame 2\n\n" + moves + "\nGame 3\n\n" + moves);
  remove_folder(r.folder);
}

TEST(Study, AcceptingLearnsTheMovesPlayedUpToTheFirstUnknownPosition) {
  RunResult r = run_program("study\nruy\nx\na\ny\nruy\nquit\n",
                            folder_with({{"ruy.pgn", pgn("1/2-1/2", RUY)}, {"book.dat", ruy_book(false)}}));
  const std::vector<std::string> &k = RUY_LINE.keys;
  EXPECT_TRUE(contains_in_order(
      r.out, {"Game Loaded OK!\n(A)ccept Given Move or (R)e-evaluate? : Annotate to a file? [Y/N] : ",
              "\nNow Analysing White's Move Number 3; F1 - B5\nVarnholt Does not Know this Position!\n"
              "Learning New Position\n",
              "Saving Opening Book!\nOpening Book Saved OK!\n"}));
  EXPECT_EQ(r.out.find("Black's Move Number 3"), std::string::npos);
  EXPECT_EQ(r.out.find("Thinking Time"), std::string::npos);
  EXPECT_EQ(r.out.find("Current Position"), std::string::npos);
  // Known moves of both sides gain weight (a zero stays zero), the move
  // played beside the book's proposal is put in front, the unknown position
  // is appended with the move played, and nothing after it is looked at.
  EXPECT_EQ(read_file(r.folder + "/book.dat"), entry(k[0], "e2e4{6}") + entry(k[1], "e7e5{0} c7c5{2}") +
                                                   entry(k[2], "g1f3{3}") + entry(k[3], "b8c6{1} g8f6{1}") +
                                                   entry(k[5], "a7a6{1}") + entry(k[4], "f1b5{1}") + "#END#\n");
  EXPECT_EQ(read_file(r.folder + "/ruy.ann"), HEADER_0S +
                                                  "1. e2e4  (Book Move)\n"
                                                  "   e7e5  (Zero Score Book Move)\n"
                                                  "2. g1f3  (Book Move)\n"
                                                  "   b8c6  { g8f6  (Book Move) }\n"
                                                  "3. f1b5  \n" +
                                                  k[4] + "\n - Adding to Opening Book!\n");
  remove_folder(r.folder);
}

TEST(Study, TheLosingSidesMovesAreSkipped) {
  RunResult r = run_program("study\nruy\na\nn\nquit\n",
                            folder_with({{"ruy.pgn", pgn("1-0", RUY)}, {"book.dat", ruy_book(false)}}));
  const std::vector<std::string> &k = RUY_LINE.keys;
  EXPECT_EQ(occurrences(r.out, "Skipping Possibly Bad Move from Losing Player\n"), 2);
  EXPECT_EQ(read_file(r.folder + "/book.dat"), entry(k[0], "e2e4{6}") + entry(k[1], "e7e5{0} c7c5{2}") +
                                                   entry(k[2], "g1f3{3}") + entry(k[3], "g8f6{1}") +
                                                   entry(k[5], "a7a6{1}") + entry(k[4], "f1b5{1}") + "#END#\n");
  remove_folder(r.folder);
}

TEST(Study, ReadsOnlyTheFirst24Plies) {
  const std::string moves =
      "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 "
      "11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14. Ng3 g6 15. a4 c5";
  const Line l = line_of(moves);
  ASSERT_EQ(l.keys.size(), 30u);
  std::string before, after;
  for (std::size_t i = 0; i < l.keys.size(); ++i) {
    before += entry(l.keys[i], l.moves[i] + "{1}");
    after += entry(l.keys[i], l.moves[i] + (i < 24 ? "{2}" : "{1}"));
  }
  RunResult r = run_program("study\nlong\na\nn\nquit\n",
                            folder_with({{"long.pgn", pgn("1/2-1/2", moves)}, {"book.dat", before + "#END#\n"}}));
  EXPECT_EQ(occurrences(r.out, "\nNow Analysing "), 24);
  EXPECT_EQ(r.out.find("Learning New Position"), std::string::npos);
  EXPECT_EQ(read_file(r.folder + "/book.dat"), after + "#END#\n");
  remove_folder(r.folder);
}

TEST(Study, WithTheBookOffTheStartPositionIsAddedAgain) {
  RunResult r = run_program("book\nstudy\nruy\na\nn\nquit\n",
                            folder_with({{"ruy.pgn", pgn("1/2-1/2", RUY)}, {"book.dat", ruy_book(true)}}));
  std::string book = ruy_book(true);
  book.insert(book.size() - 6, entry(RUY_LINE.keys[0], "e2e4{1}"));
  EXPECT_EQ(occurrences(r.out, "\nNow Analysing "), 1);
  EXPECT_EQ(read_file(r.folder + "/book.dat"), book);
  remove_folder(r.folder);
}

TEST(Study, LearningIntoAnEmptyBookWritesTheFileButLeavesThePlayWithoutABook) {
  // No book.dat: the position learned goes to the file, and the computer's
  // move afterwards is searched, not taken from the book.
  RunResult r = run_program("study\nruy\na\nn\nsd 2\nlimit\n0\ncomp\nquit\n",
                            folder_with({{"ruy.pgn", pgn("1/2-1/2", RUY)}}));
  EXPECT_EQ(read_file(r.folder + "/book.dat"), entry(RUY_LINE.keys[0], "e2e4{1}") + "#END#\n");
  EXPECT_NE(r.out.find("Nodes="), std::string::npos);
  remove_folder(r.folder);
}

TEST(Annotate, ASearchedMoveIsJudgedByTheSearch) {
  // The book knows the first three plies; the search finds the mate at once.
  const Line l = line_of("1. f3 e5 2. g4 Qh4#");
  const std::string book =
      entry(l.keys[0], "f2f3{1}") + entry(l.keys[1], "e7e5{1}") + entry(l.keys[2], "g2g4{1}") + "#END#\n";
  RunResult r = run_program("annotate\nfool\n5\ny\nfool\nquit\n",
                            folder_with({{"fool.pgn", pgn("0-1", "1. f3 e5 2. g4 Qh4#")}, {"book.dat", book}}));
  EXPECT_TRUE(contains_in_order(r.out, {"\nNow Analysing Black's Move Number 2; D8 - H4\n", "Nodes=",
                                        "Varnholt Agrees with the move played!\n", "Opening Book Saved OK!\n"}));
  const std::string ann = read_file(r.folder + "/fool.ann");
  EXPECT_TRUE(contains_in_order(ann, {"Varnholt Version 8.0, 5 Seconds per Move\n\n", "2. g2g4  (Book Move)\n",
                                      "   d8h4  (", ")\n"}))
      << ann;
  remove_folder(r.folder);
}

TEST(Annotate, FilesThatCannotBeReadOrWritten) {
  struct Case {
    std::string input;
    std::vector<std::pair<std::string, std::string>> files;
    std::string out;
  };
  const std::string bad_second = pgn("1-0", "1. e4 e5") + pgn("1-0", "1. e4 Ke5");
  const Line l = line_of("1. e4 e5");
  const std::string e4_e5_book = entry(l.keys[0], "e2e4{1}") + entry(l.keys[1], "e7e5{1}") + "#END#\n";
  for (const Case &c :
       {Case{"annotate\nnone\nquit\n", {}, "Please Input Name:-\n!!! Cannot Open File !!!\n"},
        Case{"annotate\nbad\nquit\n", {{"bad.pgn", pgn("1-0", "1. e5")}},
             "Importing ... OK\nError in parsing move e5!\nError loading game!\n"},
        Case{"annotate\nempty\nquit\n", {{"empty.pgn", pgn("1-0", "")}},
             "Importing ... OK\nNo Moves in the Game - not Loaded!\nError loading game!\n"},
        Case{"annotate\ntwo\n0\n1\nn\nquit\n", {{"two.pgn", bad_second}, {"book.dat", e4_e5_book}},
             "Problem in PGN - Move Ke5 unresolved\nError in parsing move Ke5!\nError loading game 2!\n"},
        Case{"annotate\none\n1\ny\nout\nquit\n", {{"one.pgn", pgn("1-0", "1. e4")}, {"out.ann/keep", ""}},
             "\nPlease Input Name:-\n!!! Cannot Create File !!!\n"}}) {
    RunResult r = run_program(c.input, folder_with(c.files));
    EXPECT_TRUE(contains_in_order(r.out, {c.out})) << c.input << r.out;
    EXPECT_EQ(r.out.find("Saving Opening Book"), std::string::npos) << c.input;
    remove_folder(r.folder);
  }
}

TEST(AnnotateAndStudy, GamesFromAFenTagStartThere) {
  // White first with the tag's en-passant square; Black first at move 12,
  // without SetUp, with a comment and a variation.
  const std::string ep_tags = "[SetUp \"1\"]\n[FEN \"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3\"]\n";
  const std::string black_tags = "[FEN \"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 12\"]\n";
  const std::string ep_moves = "3. exf6 Nxf6", black_moves = "12... O-O {castles} (12... O-O-O) 13. O-O-O";
  const Line ep = line_of(ep_moves, ep_tags), black = line_of(black_moves, black_tags);
  ASSERT_EQ(ep.keys.size(), 2u);
  ASSERT_EQ(black.keys.size(), 2u);
  EXPECT_EQ(ep.keys[0], "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6");
  const std::string file = "[Event \"a\"]\n" + ep_tags + "\n" + ep_moves + " *\n\n[Event \"b\"]\n" + black_tags +
                           "\n" + black_moves + " *\n";
  const std::string book = entry(ep.keys[0], "e5f6{2}") + entry(ep.keys[1], "g8f6{0}") +
                           entry(black.keys[0], "e8g8{1}") + entry(black.keys[1], "e1c1{1}") + "#END#\n";
  RunResult r = run_program("annotate\nset\n0\n1\ny\nset\nquit\n", folder_with({{"set.pgn", file}, {"book.dat", book}}));
  EXPECT_TRUE(contains_in_order(r.out, {"\nNow Analysing White's Move Number 3; ", "opening book!\n",
                                        "\nNow Analysing Black's Move Number 3; ", "with a zero score!\n",
                                        "\nNow Analysing Black's Move Number 12; 0-0", "opening book!\n",
                                        "\nNow Analysing White's Move Number 13; 0-0", "opening book!\n"}));
  EXPECT_EQ(read_file(r.folder + "/set.ann"), HEADER_1S + "Game 1\n\n3. e5f6  (Book Move)\n   g8f6  (Zero Score Book Move)\n" +
                                                  "\nGame 2\n\n    e8g8  (Book Move)\n13. e1c1  (Book Move)\n");
  remove_folder(r.folder);

  // Study learns from the set-up position on: a known move gains weight,
  // the first unknown position is added with the move played.
  r = run_program("study\nset\n1\na\nn\nquit\n",
                  folder_with({{"set.pgn", file}, {"book.dat", entry(ep.keys[0], "e5f6{2}") + "#END#\n"}}));
  EXPECT_TRUE(contains_in_order(r.out, {"\nNow Analysing Black's Move Number 3; ", "Learning New Position\n"}));
  EXPECT_EQ(read_file(r.folder + "/book.dat"),
            entry(ep.keys[0], "e5f6{3}") + entry(ep.keys[1], "g8f6{1}") + "#END#\n");
  remove_folder(r.folder);
}
