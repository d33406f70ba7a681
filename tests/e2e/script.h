// Sessions at the prompt written move by move: the lines typed and the
// output they must give, prompts included.
#pragma once
#include <string>
#include <vector>

#include "e2e/run.h"

namespace script {

// A session typed line by line, with the output it must give.
struct Script {
  std::string input;
  std::string expected = WELCOME_NO_BOOK;
  int move = 1;
  int side = 1;
  std::string mark;  // check mark of the next prompt
};

inline void prompt(Script &s) {
  s.expected += "\n[" + std::to_string(s.move) + "]" + (s.side == 1 ? "W" : "B") + s.mark + ":>";
}

// A line that does not pass the turn, and what it prints.
inline void say(Script &s, const std::string &line, const std::string &reply = "") {
  prompt(s);
  s.input += line + "\n";
  s.expected += reply;
}

// An accepted move; `mark` is the mark the next prompt shows.
inline void play(Script &s, const std::string &line, const std::string &reply = "", const std::string &mark = "") {
  say(s, line, reply);
  s.mark = mark;
  if (s.side == 2) ++s.move;
  s.side = 3 - s.side;
}

inline void play_all(Script &s, const std::vector<std::string> &moves) {
  for (const std::string &m : moves) play(s, m);
}

// The text of print_board for eight ranks given from rank 8 down.
inline std::string board(const std::vector<std::string> &ranks) {
  static const char *const legend[8] = {"",
                                        "     pP=Pawn",
                                        "     rR=Rook",
                                        "     nN=Knight     lower=Black",
                                        "     bB=Bishop      CAPS=White",
                                        "     qQ=Queen",
                                        "     kK=King",
                                        ""};
  std::string text = "\nCurrent Position\n----------------\n";
  for (int row = 0; row < 8; ++row) {
    for (char c : ranks[static_cast<std::size_t>(row)]) text += std::string(1, c) + " ";
    text += legend[row];
    text += "\n";
  }
  return text;
}

inline void run_and_compare(Script &s) {
  prompt(s);
  s.input += "quit\n";
  s.expected += GOODBYE;
  RunResult r = run_program(s.input);
  EXPECT_EQ(r.out, s.expected);
  EXPECT_EQ(r.status, 1);
}

}  // namespace script
