// The opening book file "book.dat": read whole at start-up into the list of
// positions, written back whole after learning, and searched by position text.
#include "book/book.h"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "board/notation.h"

namespace {

constexpr const char *BOOK_FILE = "book.dat";
// Written first and renamed over the book only once complete, so that a
// failed or interrupted save leaves the old book as it was.
constexpr const char *BOOK_TEMP_FILE = "book.dat.tmp";

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A capital names a White piece, a small letter a Black one.
int promotion_code(char c) {
  const int kind = promotion_kind(c);
  return c >= 'a' ? -kind : kind;
}

char promotion_letter(int code) {
  switch (code) {
    case ROOK: return 'R';
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case QUEEN: return 'Q';
    case -ROOK: return 'r';
    case -KNIGHT: return 'n';
    case -BISHOP: return 'b';
    case -QUEEN: return 'q';
    default: return '\0';
  }
}

bool read_whole_file(const char *name, std::string &data) {
  File f(std::fopen(name, "rb"));
  if (!f) return false;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) data.append(chunk, got);
  return std::ferror(f.get()) == 0;
}

// Lines end in "\n", "\r\n" or a lone "\r"; the last line may have no end.
struct LineReader {
  std::string_view data;
  std::size_t pos = 0;
  long number = 0;  // of the line last read, counted from 1
};

bool next_line(LineReader &r, std::string_view &line) {
  if (r.pos >= r.data.size()) return false;
  std::size_t end = r.data.find_first_of("\r\n", r.pos);
  if (end == std::string_view::npos) end = r.data.size();
  line = r.data.substr(r.pos, end - r.pos);
  bool crlf = end + 1 < r.data.size() && r.data[end] == '\r' && r.data[end + 1] == '\n';
  r.pos = end + (crlf ? 2 : 1);
  ++r.number;
  return true;
}

bool read_square(std::string_view s, std::size_t i, std::int32_t &file, std::int32_t &row) {
  if (i + 1 >= s.size() || s[i] < 'a' || s[i] > 'h' || s[i + 1] < '1' || s[i + 1] > '8') return false;
  file = s[i] - 'a';
  row = '8' - s[i + 1];
  return true;
}

// One item "e2e4{12}" or "e7e8Q{1}" starting at `at`; on success `at` moves
// past its "}". A character other than "{" after the squares is taken as a
// promotion letter (none when it is no such letter) and the "{" follows it.
bool read_item(std::string_view s, std::size_t &at, MoveRec &move) {
  move = MoveRec{};
  if (!read_square(s, at, move.from_file, move.from_row) || !read_square(s, at + 2, move.to_file, move.to_row))
    return false;
  std::size_t i = at + 4;
  if (i < s.size() && s[i] != '{') move.promote = promotion_code(s[i++]);
  if (i >= s.size() || s[i] != '{') return false;
  std::int64_t weight = 0;
  std::size_t digits = 0;
  for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
    weight = weight * 10 + (s[i] - '0');
    if (weight > INT32_MAX) return false;
  }
  if (digits == 0 || i >= s.size() || s[i] != '}') return false;
  move.score = static_cast<std::int32_t>(weight);
  at = i + 1;
  return true;
}

void warn_malformed(std::string_view item, long line_number, bool &warned) {
  // The loading line is still open when the first warning comes.
  if (!warned) std::fputs("\n", stdout);
  warned = true;
  std::string shown;
  for (char c : item.substr(0, 20)) shown += (c >= ' ' && c <= '~') ? c : '?';
  if (item.size() > 20) shown += "...";
  std::printf("Skipped malformed book move \"%s\" on line %ld of \"book.dat\"\n", shown.c_str(), line_number);
}

void read_move_line(std::string_view s, long line_number, std::vector<MoveRec> &moves, bool &warned) {
  std::size_t at = 0;
  for (;;) {
    while (at < s.size() && s[at] == ' ') ++at;
    if (at >= s.size()) return;
    MoveRec move;
    std::size_t start = at;
    if (read_item(s, at, move)) {
      moves.push_back(move);
    } else {
      at = s.find(' ', start);
      if (at == std::string_view::npos) at = s.size();
      warn_malformed(s.substr(start, at - start), line_number, warned);
    }
  }
}

bool write_entries(std::FILE *f, const Book &book) {
  for (const BookNode &node : book) {
    std::fwrite(node.text.data(), 1, node.text.size(), f);
    std::fputc('\n', f);
    for (std::size_t i = 0; i < node.moves.size(); ++i) {
      const MoveRec &m = node.moves[i];
      if (i > 0) std::fputc(' ', f);
      std::fputs(move_squares(m).c_str(), f);
      if (char letter = promotion_letter(m.promote)) std::fputc(letter, f);
      std::fprintf(f, "{%ld}", static_cast<long>(m.score));
    }
    std::fputc('\n', f);
  }
  std::fputs("#END#\n", f);
  return std::ferror(f) == 0;
}

bool write_book_file(const Book &book) {
  File f(std::fopen(BOOK_TEMP_FILE, "wb"));
  if (!f) return false;
  bool written = write_entries(f.get(), book) && std::fflush(f.get()) == 0 && fsync(fileno(f.get())) == 0;
  written = std::fclose(f.release()) == 0 && written;
  if (written && std::rename(BOOK_TEMP_FILE, BOOK_FILE) == 0) return true;
  std::remove(BOOK_TEMP_FILE);
  return false;
}

}  // namespace

Book load_book() {
  std::string data;
  if (!read_whole_file(BOOK_FILE, data)) {
    std::fputs("Failed to load opening book \"book.dat\"\n", stdout);
    return {};
  }
  std::fputs("Loading opening book ... ", stdout);
  Book book;
  LineReader lines{data};
  std::string_view line;
  bool warned = false;
  while (next_line(lines, line)) {
    if (!line.empty() && line[0] == '#') break;
    BookNode &node = book.emplace_back();
    node.text = line;
    if (!next_line(lines, line)) break;
    read_move_line(line, lines.number, node.moves, warned);
  }
  std::printf("%ld Positions Loaded OK\n", static_cast<long>(book.size()));
  return book;
}

bool save_book(const Book &book) {
  // A termination request must not cut the save short.
  void (*previous)(int) = std::signal(SIGTERM, SIG_IGN);
  bool saved = write_book_file(book);
  std::signal(SIGTERM, previous == SIG_ERR ? SIG_DFL : previous);
  if (!saved) std::fputs("Failed to save opening book \"book.dat\"\n", stdout);
  return saved;
}

void free_book(Book &book) { Book().swap(book); }

const BookNode *find_book_entry(const Book &book, const std::string &text) {
  for (const BookNode &node : book)
    if (node.text == text) return &node;
  return nullptr;
}

BookNode *find_book_entry(Book &book, const std::string &text) {
  return const_cast<BookNode *>(find_book_entry(static_cast<const Book &>(book), text));
}

const MoveRec *find_book_move(const BookNode &node, const MoveRec &m) {
  for (const MoveRec &known : node.moves)
    if (moves_alike(&known, &m) == 1) return &known;
  return nullptr;
}

MoveRec *find_book_move(BookNode &node, const MoveRec &m) {
  return const_cast<MoveRec *>(find_book_move(static_cast<const BookNode &>(node), m));
}
