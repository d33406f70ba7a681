// Shared set-up of the search tests: a position from FEN with the root
// record filled, the search tables in the state think leaves them at its
// start, and the search's console output captured.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/setup.h"
#include "io/output_mode.h"
#include "search/alphabeta.h"
#include "search/bench.h"
#include "search/ply.h"
#include "search/think.h"

// A position read from FEN and the root record (ply 0) filled from it.
struct SearchPosition {
  FenPosition fen{};
  Board &board() { return fen.board; }
};

inline void fill_root(SearchPosition &p, int quiet_depth = 1) {
  SearchRequest request;
  request.board = &p.fen.board;
  request.side = p.fen.side_to_move;
  request.castle = p.fen.castle;
  request.last_move = p.fen.last_move.from_file >= 0 ? &p.fen.last_move : nullptr;
  request.quiet_depth = quiet_depth;
  open_root(request);
}

inline bool load(SearchPosition &p, const char *fen) {
  if (!read_fen(fen, p.fen)) return false;
  fill_root(p);
  return true;
}

// The ordering tables as a fresh search has them.
inline void clear_ordering_tables() {
  SearchState &s = search_state;
  std::memset(s.history, 0, sizeof s.history);
  for (int ply = 0; ply < MAX_PLY; ++ply) {
    s.killer1[ply] = {};
    s.killer2[ply] = {};
    s.refuter_square[ply] = -1;
  }
  for (auto &m : s.pv_saved) m.from_file = -1;
}

inline int square_of(const char *name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

inline MoveRec move_of(const char *text) {
  MoveRec m{};
  m.from_file = text[0] - 'a';
  m.from_row = 8 - (text[1] - '0');
  m.to_file = text[2] - 'a';
  m.to_row = 8 - (text[3] - '0');
  return m;
}

inline std::string coord(const MoveRec &m) {
  std::string t;
  t += static_cast<char>('a' + m.from_file);
  t += static_cast<char>('8' - m.from_row);
  t += static_cast<char>('a' + m.to_file);
  t += static_cast<char>('8' - m.to_row);
  if (m.promote != 0) t += " rnbq"[m.promote < 0 ? -m.promote - 1 : m.promote - 1];
  return t;
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench_prepare();
    output_mode = OutputMode::console;
  }
  void TearDown() override { output_mode = OutputMode::console; }

  // Searches the FEN with think and hands back what it printed.
  std::string search(const char *fen, const SearchRequest &request, SearchResult &out) {
    ::testing::internal::CaptureStdout();
    bool read = search_fen(fen, request, out);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(read) << fen;
    return printed;
  }
};
