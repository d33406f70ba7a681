// The opening book: "book.dat" read into a list of positions, each with the
// moves known for it and their weights (kept in the score word).
#pragma once
#include <string>
#include <vector>

#include "board/board.h"
#include "board/moves.h"

struct BookNode {
  std::string text;             // position text made by make_fen: the key
  std::vector<MoveRec> moves;   // in file order; score holds the weight
};

// The list in file order; empty means there is no book.
using Book = std::vector<BookNode>;

Book load_book();
// Writes the whole list to "book.dat"; returns false when it could not.
bool save_book(const Book &book);
void free_book(Book &book);
const BookNode *find_book_entry(const Book &book, const std::string &text);
BookNode *find_book_entry(Book &book, const std::string &text);
// The move of `node` alike `m` (same squares and promotion piece), or null.
const MoveRec *find_book_move(const BookNode &node, const MoveRec &m);
MoveRec *find_book_move(BookNode &node, const MoveRec &m);
