// Builds the shipped opening book: reads lines of moves in coordinate form
// (tools/opening_lines.txt), plays each from the initial position with every
// move checked legal, and writes "book.dat" into the given folder, keyed by
// the program's own position text, each move weighted by the number of
// lines that play it in its position. A bad line stops the build.
//
//   make_book LINES_FILE OUTPUT_FOLDER
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/line.h"
#include "board/position_text.h"
#include "book/book.h"

namespace {

constexpr std::size_t MIN_PLIES = 4;
constexpr std::size_t MAX_PLIES = 12;

struct Builder {
  Book book;
  std::map<std::string, std::size_t> entry_of;  // position text -> index in book
};

void add_move(Builder &b, const std::string &key, const MoveRec &m) {
  auto [it, fresh] = b.entry_of.try_emplace(key, b.book.size());
  if (fresh) b.book.push_back({key, {}});
  BookNode &node = b.book[it->second];
  if (MoveRec *known = find_book_move(node, m)) {
    ++known->score;
    return;
  }
  MoveRec entry{};
  entry.from_file = m.from_file;
  entry.from_row = m.from_row;
  entry.to_file = m.to_file;
  entry.to_row = m.to_row;
  entry.promote = m.promote;
  entry.score = 1;
  node.moves.push_back(entry);
}

bool fail(const char *file, int line_number, const std::string &why) {
  std::fprintf(stderr, "make_book: %s:%d: %s\n", file, line_number, why.c_str());
  return false;
}

// Reads every line into the builder; false (with the reason on standard
// error) at the first bad one.
bool read_lines(const char *file, Builder &b, int &line_count) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "make_book: cannot read %s\n", file);
    return false;
  }
  std::set<std::string> seen;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> moves;
    for (std::string w; words >> w;) moves.push_back(w);
    if (moves.empty()) continue;
    if (moves.size() < MIN_PLIES || moves.size() > MAX_PLIES)
      return fail(file, number, "a line must hold 4 to 12 moves, this one has " + std::to_string(moves.size()));
    std::string joined;
    for (const std::string &m : moves) joined += m + " ";
    if (!seen.insert(joined).second) return fail(file, number, "the same line again");

    LinePosition p = line_start();
    for (std::size_t i = 0; i < moves.size(); ++i) {
      MoveRec m;
      if (!line_move(p, moves[i], m))
        return fail(file, number, "move " + std::to_string(i + 1) + " \"" + moves[i] + "\" is not legal here");
      add_move(b, make_fen(p.board, p.side, p.castle, p.last_move()), m);
      play_line_move(p, m);
    }
    ++line_count;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fputs("usage: make_book LINES_FILE OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  Builder b;
  int lines = 0;
  if (!read_lines(argv[1], b, lines)) return 1;
  if (chdir(argv[2]) != 0) {
    std::fprintf(stderr, "make_book: cannot enter %s\n", argv[2]);
    return 1;
  }
  if (!save_book(b.book)) return 1;
  std::size_t moves = 0;
  for (const BookNode &node : b.book) moves += node.moves.size();
  std::printf("book.dat: %zu positions, %zu moves, from %d lines\n", b.book.size(), moves, lines);
  return 0;
}
