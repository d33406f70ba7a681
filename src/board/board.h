// The position record shared by every subsystem: 64 squares plus the king
// coordinates and the per-file pawn and per-kind piece counters that the
// check test and the evaluation read instead of scanning the board.
#pragma once
#include <cstdint>

constexpr int WHITE = 1;
constexpr int BLACK = 2;

constexpr int PAWN = 1;
constexpr int ROOK = 2;
constexpr int KNIGHT = 3;
constexpr int BISHOP = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;

inline int opponent(int side) { return 3 - side; }
// The kind 1..6 of a signed piece code (0 for an empty square).
constexpr int kind_of(int code) { return code < 0 ? -code : code; }
// The kinds the Board counts per side: rook, knight, bishop and queen.
constexpr bool counted_kind(int kind) { return kind >= ROOK && kind <= QUEEN; }
// File and row both 0..7.
constexpr bool on_board(int file, int row) { return file >= 0 && file < 8 && row >= 0 && row < 8; }

// Castling rights, kept by the game and by each search ply, never in the
// Board: White king side, White queen side, Black king side, Black queen
// side; 1 = still allowed.
struct CastleRights {
  int flag[4] = {1, 1, 1, 1};
};

// 92 signed 32-bit words, laid out exactly as the words of the record:
//   0..63  squares (row * 8 + file, row 0 = rank 8)
//   64..67 White king file/row, Black king file/row
//   68..83 pawns per file: 68 + 2f White, 69 + 2f Black
//   84..91 White rooks, knights, bishops, queens; then Black's
struct Board {
  std::int32_t sq[64];
  std::int32_t king[4];
  std::int32_t pawns[16];
  std::int32_t pieces[8];

  std::int32_t *words() { return sq; }
  const std::int32_t *words() const { return sq; }
};
static_assert(sizeof(Board) == 92 * sizeof(std::int32_t), "Board must be 92 words");

inline int square_index(int file, int row) { return row * 8 + file; }
inline std::int32_t &at(Board &b, int file, int row) { return b.sq[row * 8 + file]; }
inline std::int32_t at(const Board &b, int file, int row) { return b.sq[row * 8 + file]; }
inline std::int32_t &king_file(Board &b, int side) { return b.king[2 * (side - 1)]; }
inline std::int32_t &king_row(Board &b, int side) { return b.king[2 * (side - 1) + 1]; }
inline std::int32_t king_file(const Board &b, int side) { return b.king[2 * (side - 1)]; }
inline std::int32_t king_row(const Board &b, int side) { return b.king[2 * (side - 1) + 1]; }
// Pawns of `side` on `file`.
inline std::int32_t &pawn_count(Board &b, int side, int file) { return b.pawns[2 * file + side - 1]; }
inline std::int32_t pawn_count(const Board &b, int side, int file) { return b.pawns[2 * file + side - 1]; }
// Pieces of kind 2..5 (rook, knight, bishop, queen) of `side`.
inline std::int32_t &piece_count(Board &b, int side, int kind) { return b.pieces[kind - 2 + 4 * (side - 1)]; }
inline std::int32_t piece_count(const Board &b, int side, int kind) { return b.pieces[kind - 2 + 4 * (side - 1)]; }

// The initial position with every counter word 0 (callers recount as needed).
Board reset_board();
// Sets words 84..91 from the squares.
void count_pieces(Board &b);
// Sets words 68..83 from the squares.
void count_pawn_files(Board &b);
// Material points of side 1, side 2, or (any other value) both sides.
int material(int side, const Board &b);
// Writes the position with its legend to standard output.
void print_board(const Board &b);
// Squares copied from `squares`, kings found by scanning, pieces counted.
void board_from_squares(Board &b, const std::int32_t squares[64]);
// True when the king words and every counter match the squares.
bool board_is_consistent(const Board &b);
