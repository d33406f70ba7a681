// Move entry called directly on set-up positions: what it records in the
// game (history words, castling rights) and the announcements that need a
// position far from the start.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "board/setup.h"
#include "front/entry.h"

namespace {

// The game as the loop holds it after reading the FEN.
std::unique_ptr<FrontState> game_from_fen(const char *fen) {
  FenPosition p{};
  EXPECT_TRUE(read_fen(fen, p)) << fen;
  auto fs = std::make_unique<FrontState>();
  std::memcpy(fs->game.position, p.board.sq, sizeof fs->game.position);
  fs->game.side_to_move = p.side_to_move;
  fs->game.move_number = p.fullmove_number;
  fs->game.castle = p.castle;
  fs->game.from_start = 0;
  game_history.fill(MoveRec{});
  int last = 2 * p.fullmove_number + p.side_to_move - 4;
  if (last >= 0) game_history[static_cast<std::size_t>(last)] = p.last_move;
  return fs;
}

// One pass of the loop: the work board rebuilt, then the entry; its output.
template <typename Entry>
std::string enter(FrontState &fs, Entry entry) {
  board_from_squares(fs.game.work_board, fs.game.position);
  testing::internal::CaptureStdout();
  entry(fs);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::string type(FrontState &fs, const char *line) {
  return enter(fs, [line](FrontState &f) { move_entry(f, line); });
}

int square(const FrontState &fs, const char *name) {
  return fs.game.position[square_index(name[0] - 'a', '8' - name[1])];
}

struct XboardOn {
  XboardOn() { output_mode = OutputMode::xboard; }
  ~XboardOn() { output_mode = OutputMode::console; }
};

void expect_rights(const CastleRights &c, int wk, int wq, int bk, int bq) {
  EXPECT_EQ(c.flag[0], wk);
  EXPECT_EQ(c.flag[1], wq);
  EXPECT_EQ(c.flag[2], bk);
  EXPECT_EQ(c.flag[3], bq);
}

}  // namespace

TEST(FrontEntry, CastlingRightsFollowKingAndCornerRooks) {
  auto fs = game_from_fen("r3k2r/8/8/8/R7/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(type(*fs, "a4a5"), "");  // a rook that is not on its corner
  expect_rights(fs->game.castle, 1, 1, 1, 1);
  EXPECT_EQ(type(*fs, "h8h7"), "");
  expect_rights(fs->game.castle, 1, 1, 0, 1);
  EXPECT_EQ(type(*fs, "a1a2"), "");
  expect_rights(fs->game.castle, 1, 0, 0, 1);
  EXPECT_EQ(type(*fs, "e8d8"), "");
  expect_rights(fs->game.castle, 1, 0, 0, 0);
  EXPECT_EQ(type(*fs, "e1e2"), "");
  expect_rights(fs->game.castle, 0, 0, 0, 0);
  // The rights before each ply stand beside it, for taking moves back.
  expect_rights(fs->game.castle_before[0], 1, 1, 1, 1);
  expect_rights(fs->game.castle_before[1], 1, 1, 1, 1);
  expect_rights(fs->game.castle_before[2], 1, 1, 0, 1);
  expect_rights(fs->game.castle_before[3], 1, 0, 0, 1);
  expect_rights(fs->game.castle_before[4], 1, 0, 0, 0);
}

TEST(FrontEntry, HistoryWordsOfSpecialMoves) {
  {
    auto fs = game_from_fen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
    EXPECT_EQ(type(*fs, "e5d6"), "");
    const MoveRec &m = game_history[4];
    EXPECT_EQ(m.from_file, 4);
    EXPECT_EQ(m.from_row, 3);
    EXPECT_EQ(m.to_file, 3);
    EXPECT_EQ(m.to_row, 2);
    EXPECT_EQ(m.ep, 1);
    EXPECT_EQ(m.captured, -1);
    EXPECT_EQ(m.castle, 0);
    EXPECT_EQ(square(*fs, "d5"), 0);
    EXPECT_EQ(square(*fs, "e5"), 0);
    EXPECT_EQ(square(*fs, "d6"), 1);
  }
  {
    auto fs = game_from_fen("4k3/8/8/8/8/8/3p4/2R1K3 b - - 0 40");
    EXPECT_EQ(type(*fs, "d2c1q"), "\nCheck!");  // the new queen checks along the first rank
    const MoveRec &m = game_history[history_index(2, 40)];
    EXPECT_EQ(m.promote, -5);
    EXPECT_EQ(m.captured, 2);
    EXPECT_EQ(square(*fs, "c1"), -5);
    EXPECT_EQ(fs->game.side_to_move, 1);
    EXPECT_EQ(fs->game.move_number, 41);
  }
  {
    auto fs = game_from_fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(enter(*fs, [](FrontState &f) { castle_entry(f, 1); }), "");
    const MoveRec &m = game_history[0];
    EXPECT_EQ(m.castle, 1);
    EXPECT_EQ(m.from_file, 4);
    EXPECT_EQ(m.to_file, 6);
    EXPECT_EQ(m.to_row, 7);
    EXPECT_EQ(square(*fs, "g1"), 6);
    EXPECT_EQ(square(*fs, "f1"), 2);
    EXPECT_EQ(square(*fs, "h1"), 0);
    expect_rights(fs->game.castle_before[0], 1, 0, 0, 0);
    expect_rights(fs->game.castle, 0, 0, 0, 0);
  }
}

TEST(FrontEntry, MatesByCastlingAndEnPassantAreAnnounced) {
  {
    auto fs = game_from_fen("2rkr3/2p1p3/8/8/8/8/8/R3K3 w Q - 0 1");
    fs->settings.timer_on = 1;
    EXPECT_EQ(enter(*fs, [](FrontState &f) { castle_entry(f, 2); }), "\nCHECKMATE!!");
    EXPECT_EQ(fs->settings.timer_on, 0);
  }
  {
    // Black's f7-f5 lets e5xf6 open the e-file onto the king on e8.
    auto fs = game_from_fen("3rkr2/3p4/8/4Pp2/8/1B6/8/4R1K1 w - f6 0 30");
    fs->settings.timer_on = 1;
    EXPECT_EQ(enter(*fs, ep_entry), "\nCHECKMATE!!You Capture En-Passant!\n");
    EXPECT_EQ(fs->settings.timer_on, 0);
  }
}

TEST(FrontEntry, XboardFormOfMateAndTheComputerIsEnabled) {
  XboardOn on;
  auto fs = game_from_fen("r1bqkbnr/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
  fs->settings.computer_enabled = 0;
  EXPECT_EQ(type(*fs, "h5f7"), "\n1-0 {White mates}\n");
  EXPECT_EQ(fs->settings.computer_enabled, 1);
  auto black = game_from_fen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
  EXPECT_EQ(type(*black, "e2e5"), "    Illegal Move!\n");  // refusals keep their console text
  auto before_mate = game_from_fen("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2");
  EXPECT_EQ(type(*before_mate, "d8h4"), "\n0-1 {Black mates}\n");
}

TEST(FrontEntry, NoMoveIsWrittenPastTheHistory) {
  auto fs = game_from_fen("4k3/8/8/8/8/8/4P3/4K2R b K - 0 512");
  EXPECT_EQ(type(*fs, "e8d8"), "");  // the last entry, 1023
  EXPECT_EQ(game_history[1023].to_file, 3);
  fs->settings.computer_side = 1;
  std::int32_t before[64];
  std::memcpy(before, fs->game.position, sizeof before);
  const std::string full = "\nThe game record is full: no further move can be played.\n";
  EXPECT_EQ(type(*fs, "e2e4"), full);
  EXPECT_EQ(enter(*fs, [](FrontState &f) { castle_entry(f, 1); }), full);
  EXPECT_EQ(type(*fs, "e2e5"), "    Illegal Move!\n");  // a refused move is refused as ever
  EXPECT_EQ(std::memcmp(before, fs->game.position, sizeof before), 0);
  EXPECT_EQ(fs->game.side_to_move, 1);
  EXPECT_EQ(fs->game.move_number, 513);
  EXPECT_EQ(fs->settings.computer_side, 0);
  expect_rights(fs->game.castle, 1, 0, 0, 0);
}

TEST(FrontEntry, ErrorTextsAndQuapGuard) {
  testing::internal::CaptureStdout();
  for (int code = 0; code <= 5; ++code) print_move_error(code);
  EXPECT_EQ(quap(3), 0);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "    Illegal Move!\n    Unknown Command!\n    That Would Leave You In Check!\n"
            "    No En-Passant Capture Possible!\nERROR IN QUAP");
}

// Move entry and the move generator are built on different routines (cover
// maps and one trial against target lists and pin tests); over random games
// they must agree on every from-to pair of the side to move.
TEST(FrontEntry, AcceptsExactlyTheGeneratedMovesOverRandomGames) {
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  std::string mismatches;  // reported once the output is no longer captured
  testing::internal::CaptureStdout();
  int positions = 0;
  for (int game = 0; game < 12; ++game) {
    auto fs = game_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    GameState &g = fs->game;
    for (int ply = 0; ply < 160; ++ply) {
      board_from_squares(g.work_board, g.position);
      const int side = g.side_to_move;
      const int n = gen_moves(g.work_board, side, g.castle.flag[2 * side - 2], g.castle.flag[2 * side - 1],
                              last_move(g), 1, 0);
      if (n == 0) break;
      bool generated[64][64] = {};
      std::vector<MoveRec> moves(ply_moves(0), ply_moves(0) + n);
      for (const MoveRec &m : moves)
        if (m.castle == 0) generated[square_index(m.from_file, m.from_row)][square_index(m.to_file, m.to_row)] = true;

      // Try every pair from an own piece, then put the game back.
      const GameState saved = g;
      const int index = history_index(side, g.move_number);
      const MoveRec saved_entry = game_history[static_cast<std::size_t>(index)];
      for (int from = 0; from < 64; ++from) {
        const int piece = g.position[from];
        if (piece == 0 || (piece > 0) != (side == WHITE)) continue;
        for (int to = 0; to < 64; ++to) {
          const bool promotes = (piece == 1 && to / 8 == 0) || (piece == -1 && to / 8 == 7);
          char line[6] = {static_cast<char>('a' + from % 8), static_cast<char>('8' - from / 8),
                          static_cast<char>('a' + to % 8), static_cast<char>('8' - to / 8), promotes ? 'n' : '\0',
                          '\0'};
          board_from_squares(g.work_board, g.position);
          move_entry(*fs, line);
          const bool accepted = g.side_to_move != side;
          if (accepted != generated[from][to] && mismatches.size() < 2000)
            mismatches += std::string(line) + (accepted ? " accepted" : " refused") + " in game " +
                          std::to_string(game) + " ply " + std::to_string(ply) + "\n";
          g = saved;
          game_history[static_cast<std::size_t>(index)] = saved_entry;
        }
      }
      ++positions;

      // Play one generated move through the entry routines.
      const MoveRec &m = moves[static_cast<std::size_t>(next(n))];
      board_from_squares(g.work_board, g.position);
      if (m.castle != 0) {
        castle_entry(*fs, m.castle);
      } else {
        const bool promotes = m.promote != 0;
        char line[6] = {static_cast<char>('a' + m.from_file), static_cast<char>('8' - m.from_row),
                        static_cast<char>('a' + m.to_file), static_cast<char>('8' - m.to_row),
                        promotes ? "?RNBQ"[m.promote > 0 ? m.promote - 1 : -m.promote - 1] : '\0', '\0'};
        move_entry(*fs, line);
      }
      if (g.side_to_move == side) {
        mismatches += "a generated move was refused\n";
        break;
      }
    }
  }
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(mismatches, "");
  EXPECT_GT(positions, 500);
}
