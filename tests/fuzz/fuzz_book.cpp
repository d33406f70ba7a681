// Fuzz target: "book.dat" holding any bytes. load_book must read it without
// a fault, keep only moves that can be played (squares on the board, a known
// promotion piece, a weight that is not negative), and what it read must
// come back unchanged through save_book and load_book.
#include <cstdint>
#include <cstdio>

#include "book/book.h"
#include "support.h"

namespace {
bool same_books(const Book &a, const Book &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].moves.size() != b[i].moves.size()) return false;
    for (std::size_t k = 0; k < a[i].moves.size(); ++k) {
      const MoveRec &x = a[i].moves[k];
      const MoveRec &y = b[i].moves[k];
      if (!moves_alike(&x, &y) || x.score != y.score) return false;
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  InScratchFolder here;
  write_file("book.dat", data, size);
  Book book = load_book();
  for (const BookNode &node : book) {
    FUZZ_CHECK(node.text.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(node.text.empty() || node.text[0] != '#');
    for (const MoveRec &m : node.moves) {
      FUZZ_CHECK(on_board(m.from_file, m.from_row) && on_board(m.to_file, m.to_row));
      FUZZ_CHECK(m.promote == 0 || (m.promote >= -5 && m.promote <= 5 && m.promote != 1 && m.promote != -1));
      FUZZ_CHECK(m.score >= 0);
      FUZZ_CHECK(m.castle == 0 && m.ep == 0 && m.captured == 0);
    }
  }
  FUZZ_CHECK(save_book(book));
  Book again = load_book();
  FUZZ_CHECK(same_books(book, again));
  free_book(book);
  FUZZ_CHECK(book.empty());
  return 0;
}
