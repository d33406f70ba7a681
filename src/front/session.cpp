// Farewell, resignation and the command-line number reader.
#include "front/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void say_goodbye() {
  std::fputs("\n\nThanks for Playing Varnholt v8.0!\n", stdout);
  std::fputs("Play Again Soon!\n\n\n", stdout);
  std::fflush(stdout);
  // A short fixed pause by computation: fourth roots of each pass number.
  volatile double sink = 0.0;
  for (int pass = 1; pass <= 1000; ++pass) {
    double value = pass;
    for (int k = 0; k < 10; ++k) value = std::sqrt(std::sqrt(value));
    sink = value;
  }
  (void)sink;
}

void end_program() {
  say_goodbye();
  std::exit(1);
}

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
