// The tournament search: the static exchange value its ordering and
// quiescence prune by, the time it takes per move, and its answers on
// positions with a known result (depth-limited, so they repeat exactly).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/exchange.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "search/alphabeta.h"
#include "search/tournament.h"
#include "unit/board_fixtures.h"
#include "unit/search_setup.h"

namespace {

// Squares as (file, row) with row 0 = rank 8.
TEST(TournamentExchange, CapturesWinWhatTheTakingBackLeaves) {
  struct Case {
    const char *fen;
    MoveRec move;
    int value;
    const char *what;
  } cases[] = {
      {"4k3/8/3p4/4n3/3P4/8/8/4K3 w - - 0 1", test_move(3, 4, 4, 3), 320 - 100, "pawn takes a knight a pawn guards"},
      {"4k3/8/3p4/4p3/8/8/8/4KQ2 w - - 0 1", test_move(5, 7, 4, 3), 100 - 950, "queen takes a guarded pawn"},
      {"4k3/8/8/4p3/8/8/8/4KQ2 w - - 0 1", test_move(5, 7, 4, 3), 100, "queen takes a loose pawn"},
      // The rook behind the first one counts once the first has taken.
      {"4r1k1/4r3/8/8/8/8/4R3/4R1K1 w - - 0 1", test_move(4, 6, 4, 1), 500, "doubled rooks against doubled rooks"},
      {"6k1/4r3/8/8/8/8/4R3/6K1 w - - 0 1", test_move(4, 6, 4, 1), 500, "rook takes a loose rook"},
      // A defender that is pinned to nothing still takes back: the pawn's guard.
      {"4k3/8/8/2p5/3b4/4P3/8/4K3 w - - 0 1", test_move(4, 5, 3, 4), 330 - 100, "pawn takes a bishop a pawn guards"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", test_move(4, 3, 3, 2, 0, -1), 100, "en passant"},
  };
  for (const Case &c : cases) {
    SearchPosition p;
    ASSERT_TRUE(read_fen(c.fen, p.fen)) << c.fen;
    EXPECT_EQ(exchange_value(p.board(), c.move, p.fen.side_to_move), c.value) << c.what;
  }
}

class TournamentSearch : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    output_mode = OutputMode::xboard;  // the one-line output forms
  }

  // The tournament search of the FEN's position through the search's entry.
  SearchResult search(const char *fen, int depth, std::int64_t hard_ms = 0) {
    SearchRequest request = bench_request();
    request.tournament = 1;
    request.max_depth = depth;
    request.hard_ms = hard_ms;
    request.soft_ms = hard_ms;
    SearchResult out;
    EXPECT_TRUE(search_fen(searcher, fen, request, out)) << fen;
    return out;
  }
};

TEST_F(TournamentSearch, FindsMatesAndMarksThem) {
  SearchResult r = search("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 6);
  EXPECT_EQ(coord(r.move), "d1d8");
  EXPECT_EQ(r.mate, 1);
  EXPECT_EQ(r.score, MATE_SCORE);  // mate in one ply
  // Every black move is met by the rook's mate: mated in two plies.
  r = search("k7/8/1K6/8/8/p7/8/7R b - - 0 1", 6);
  EXPECT_EQ(r.mate, -1);
  EXPECT_EQ(r.score, -(50000000 - 2));
}

// Mates a few moves deep, where passing looks good for the side being mated
// until the last check: a fixed-depth search finds each at its distance.
TEST_F(TournamentSearch, FindsDeeperMatesWithThePassesOfTheTree) {
  struct Case {
    const char *fen;
    const char *move;
    int plies;
  };
  const Case cases[] = {
      {"2r3k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1", "d2d8", 3},  // a rook given up on the back row
      {"6rk/6pp/8/6N1/2Q5/8/8/6K1 w - - 0 1", "g5f7", 1},         // smothered
      {"r6k/6pp/8/6N1/2Q5/8/8/6K1 w - - 0 1", "g5f7", 7},         // smothered after the queen's sacrifice
  };
  for (const Case &c : cases) {
    const SearchResult r = search(c.fen, 8);
    EXPECT_EQ(coord(r.move), c.move) << c.fen;
    EXPECT_EQ(r.mate, 1) << c.fen;
    EXPECT_EQ(r.score, MATE_SCORE - (c.plies - 1)) << c.fen;
  }
}

// One ply of tree: taking the loose knight lets the rook mate on the back
// row with a quiet check, which only quiescence's first ply tries.
TEST_F(TournamentSearch, QuiescenceSeesAQuietMatingCheck) {
  const SearchResult r = search("4r1k1/n4ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 1);
  EXPECT_NE(coord(r.move), "a1a7");
  EXPECT_EQ(r.mate, 0);
}

// The bounded updates keep every history value within its bound over deep
// searches of sharp positions, the bonuses and the maluses alike.
TEST_F(TournamentSearch, HistoriesStayWithinTheirBound) {
  for (const char *fen : {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"})
    search(fen, 12);
  const TournamentWork &t = searcher.tournament;
  int largest = 0;
  for (const auto &side : t.history)
    for (const auto &from : side)
      for (int v : from) largest = std::max(largest, std::abs(v));
  EXPECT_GT(largest, 0);
  EXPECT_LE(largest, HISTORY_MAX);
}

// The pruning keeps the tactics of the suite in tests/fixtures/epd (mates,
// forks, a queen's sacrifice) within a fixed depth: each best move is found.
TEST_F(TournamentSearch, SolvesTheTacticalSuite) {
  std::ifstream in(std::string(VARNHOLT_SOURCE_DIR) + "/tests/fixtures/epd/tactics.epd");
  std::string line;
  int records = 0;
  while (std::getline(in, line)) {
    const std::size_t bm = line.find(" bm ");
    ASSERT_NE(bm, std::string::npos) << line;
    const std::string fen = line.substr(0, bm) + " 0 1";
    const SearchResult r = search(fen.c_str(), 8);
    SearchPosition p;
    ASSERT_TRUE(read_fen(fen.c_str(), p.fen)) << fen;
    std::istringstream moves(line.substr(bm + 4, line.find(';') - bm - 4));
    bool found = false;
    for (std::string san; moves >> san;) {
      SanReading reading;
      ASSERT_TRUE(read_san(san.c_str(), p.board(), p.fen.side_to_move, nullptr, reading)) << san;
      found = found || (reading.castle != 0 ? r.move.castle == reading.castle : moves_equal(&reading.move, &r.move) != 0);
    }
    EXPECT_TRUE(found) << line << ": " << coord(r.move);
    ++records;
  }
  EXPECT_EQ(records, 31);
}

TEST_F(TournamentSearch, NoMatingMaterialAndOneLegalMove) {
  // King and knight against king: the draw answer, no move.
  EXPECT_EQ(search("8/8/4k3/8/8/3NK3/8/8 w - - 0 1", 6).move.from_file, -1);
  // In check with one way out, on the clock: answered after the first iteration.
  const SearchResult r = search("k7/8/1K6/8/8/8/8/R7 b - - 0 1", 10, 60000);
  EXPECT_EQ(coord(r.move), "a8b8");
  EXPECT_EQ(r.depth, 1);
}

TEST_F(TournamentSearch, AnyLimitStillGivesALegalMove) {
  const char *fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";
  const SearchResult r = search(fen, 0, 1);
  SearchPosition p;
  ASSERT_TRUE(read_fen(fen, p.fen));
  MoveRec list[MAX_MOVES];
  const int count = ::gen_moves(p.board(), WHITE, 0, 0, nullptr, 1, list);
  bool legal = false;
  for (int i = 0; i < count; ++i) legal = legal || moves_equal(&list[i], &r.move) != 0;
  EXPECT_TRUE(legal) << coord(r.move);
}

}  // namespace
