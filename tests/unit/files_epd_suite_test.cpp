// The EPD runner's pieces that need no console: the log's search time.
#include <gtest/gtest.h>

#include "files/epd_suite.h"

TEST(EpdLog, SearchTimeHasTwoOneOrNoDecimals) {
  struct Case {
    double tenths;
    const char *text;
  };
  const Case cases[] = {
      {0, "0.00"}, {5, "0.50"}, {9.94, "0.99"}, {10, "1.0"},    {50, "5.0"},
      {99.4, "9.9"}, {100, "10"}, {500, "50"},  {123456, "12346"},
  };
  for (const Case &c : cases) EXPECT_EQ(epd_seconds_text(c.tenths), c.text) << c.tenths;
}
