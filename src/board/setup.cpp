// FEN reading for the tools and the tests: strict, so that a typing error in
// a test position shows up as a refusal instead of a different position.
#include "board/setup.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int MAX_FIELDS = 6;

int split_fields(const char *text, std::string_view (&fields)[MAX_FIELDS]) {
  int n = 0;
  const char *p = text;
  while (*p != '\0') {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (*p == '\0') break;
    const char *start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    if (n == MAX_FIELDS) return MAX_FIELDS + 1;
    fields[n++] = std::string_view(start, static_cast<std::size_t>(p - start));
  }
  return n;
}

int piece_code(char c) {
  switch (c) {
    case 'P': return PAWN;
    case 'R': return ROOK;
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'Q': return QUEEN;
    case 'K': return KING;
    case 'p': return -PAWN;
    case 'r': return -ROOK;
    case 'n': return -KNIGHT;
    case 'b': return -BISHOP;
    case 'q': return -QUEEN;
    case 'k': return -KING;
    default: return 0;
  }
}

}  // namespace

bool read_castling_field(std::string_view text, CastleRights &rights) {
  rights = CastleRights{{0, 0, 0, 0}};
  if (text == "-") return true;
  if (text.size() > 4) return false;
  for (char c : text) {
    const char *at_letter = std::strchr("KQkq", c);
    if (c == '\0' || at_letter == nullptr) return false;
    int &flag = rights.flag[at_letter - "KQkq"];
    if (flag != 0) return false;
    flag = 1;
  }
  return true;
}

namespace {

bool read_count(std::string_view text, int &value) {
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool read_ep_field(std::string_view text, const Board &b, int side, MoveRec &last) {
  last = MoveRec{};
  last.from_file = -1;
  if (text == "-") return true;
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h') return false;
  int file = text[0] - 'a';
  int pawn_row, passed_row, start_row;
  std::int32_t pawn;
  if (side == WHITE && text[1] == '6') {
    pawn_row = 3, passed_row = 2, start_row = 1, pawn = -PAWN;
  } else if (side == BLACK && text[1] == '3') {
    pawn_row = 4, passed_row = 5, start_row = 6, pawn = PAWN;
  } else {
    return false;
  }
  if (at(b, file, pawn_row) != pawn || at(b, file, passed_row) != 0 || at(b, file, start_row) != 0)
    return false;
  last.from_file = file;
  last.from_row = start_row;
  last.to_file = file;
  last.to_row = pawn_row;
  return true;
}

PlacementReport read_placement(std::string_view text, std::int32_t (&squares)[64]) {
  PlacementReport report;
  int row = 0, file = 0;
  for (char c : text) {
    if (c == ' ') break;
    if (c == '/') {
      if (file != 8) report.well_formed = false;
      ++row;
      file = 0;
      continue;
    }
    const bool on_board = file < 8 && row < 8;
    if (!on_board) ++report.outside;
    if (c >= '0' && c <= '9') {
      if (c == '0' || c == '9') report.well_formed = false;
      file += c - '0';
      continue;
    }
    const int code = piece_code(c);
    if (code == 0) report.well_formed = false;
    if (on_board && code != 0) {
      squares[row * 8 + file] = code;
      if (code == KING) ++report.white_kings;
      if (code == -KING) ++report.black_kings;
    }
    // A letter takes its square, piece or not; any other character takes none.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++file;
  }
  if (row != 7 || file != 8 || report.outside > 0) report.well_formed = false;
  return report;
}

bool read_fen(const char *text, FenPosition &out) {
  if (text == nullptr) return false;
  std::string_view fields[MAX_FIELDS];
  int n = split_fields(text, fields);
  if (n != 4 && n != 6) return false;

  FenPosition pos{};
  std::int32_t squares[64] = {};
  PlacementReport placement = read_placement(fields[0], squares);
  if (!placement.well_formed || placement.white_kings != 1 || placement.black_kings != 1) return false;
  board_from_squares(pos.board, squares);
  count_pawn_files(pos.board);

  if (fields[1] == "w") pos.side_to_move = WHITE;
  else if (fields[1] == "b") pos.side_to_move = BLACK;
  else return false;

  if (!read_castling_field(fields[2], pos.castle)) return false;
  if (!read_ep_field(fields[3], pos.board, pos.side_to_move, pos.last_move)) return false;

  pos.halfmove_clock = 0;
  pos.fullmove_number = 1;
  if (n == 6 && (!read_count(fields[4], pos.halfmove_clock) || !read_count(fields[5], pos.fullmove_number)))
    return false;
  out = pos;
  return true;
}
