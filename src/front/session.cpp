// Resignation and the command-line number reader.
#include "front/session.h"

#include <cstdio>
#include <cstring>

#include "io/run_end.h"

void resign_program(int side_to_move) {
  std::fputs(side_to_move == 1 ? "\nWhite Resigns!" : "\nBlack Resigns!", stdout);
  std::fputs("\n\nPress A Key!", stdout);
  end_program();
}

int parse_option_number(const char *text, int start) {
  // Every character counts as a digit, as the option reader always did; the
  // arithmetic wraps rather than overflowing so any text gives some number.
  unsigned int value = 0;
  std::size_t length = std::strlen(text);
  for (std::size_t i = static_cast<std::size_t>(start); i < length; ++i)
    value = value * 10u + static_cast<unsigned int>(text[i] - '0');
  return static_cast<int>(value);
}
