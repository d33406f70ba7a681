// The farewell text and the end of the run.
#include "io/run_end.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
