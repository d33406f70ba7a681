// The opening book file.
#include "book/book.h"

#include <cstdio>

Book load_book() {
  std::fputs("Failed to load opening book \"book.dat\"\n", stdout);
  return {};
}
bool save_book(const Book &) { return false; }
void free_book(Book &book) { book.clear(); }
const BookNode *find_book_entry(const Book &, const std::string &) { return nullptr; }
BookNode *find_book_entry(Book &, const std::string &) { return nullptr; }
std::string make_fen(const Board &, int, const CastleRights &, const MoveRec *) { return {}; }
