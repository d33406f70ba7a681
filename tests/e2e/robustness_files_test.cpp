// Input the file dialogues must survive: the end of input at each of their
// questions, files and folders that cannot be read or written, and a game
// that the computer plays on to the end of the game record.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string tail_of(const std::string &text) { return text.substr(text.size() > 400 ? text.size() - 400 : 0); }

const std::string SUITE = "8/8/8/8/8/8/8/K1k5 w - - bm Kb1;\n";
const std::string BOOK = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\ne2e4{1}\n#END#\n";
const std::string KINGS = "8/8/8/8/8/8/8/K1k5\n";
const std::string FOOL = "[Event \"Fool\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n";
const std::string TWO_GAMES = FOOL + "\n[Event \"Short\"]\n\n1. e4 e5 *\n";

}  // namespace

TEST(RobustFiles, EndOfInputInsideEveryFileQuestion) {
  struct Case {
    std::string input;     // ends in the middle of a question
    std::string question;  // the last thing printed before the farewell
  };
  const std::vector<Case> cases = {
      {"save\n", "\nPlease Input Name:-"},
      {"save\n" + std::string(40, 'n') + "\n", "\nPlease Input Name:-   Illegal Name!\nPlease Input Name:-"},
      {"load\n", "\nPlease Input Name:-"},
      {"load\n.chs\n", "\nPlease Input Name:-   Illegal Name!\nPlease Input Name:-"},
      {"export\n", "\nPlease Input Name :-"},
      {"export\n.pgn\n", "\nPlease Input Name :-   Illegal Name!\n\nPlease Input Name :-"},
      {"fen\n", "Input FEN Position: "},
      {"fen\n" + KINGS, "\n(W)hite or (B)lack? "},
      {"fen\n" + KINGS + "x", "\n(W)hite or (B)lack? "},
      {"fen\n" + KINGS + "w\n", "\nInput Castling Permissions [KQkq or -] : "},
      {"fen\n" + KINGS + "w\nKQkqKQ\n", "\nInput Castling Permissions [KQkq or -] : "},
      {"test\n", "\nPlease Input Name:-"},
      {"test\nsuite\n", "suite.epd loaded OK!\nSet Time Limit [5] :- "},
      {"epdanaly\nsuite\n1\n", "Log to File suite.out [YES/NO]? "},
      {"selftest\n", "Thinking time (s) : "},
      {"selftest\n0\n", "Ignore Entries with > # Total Weighting : "},
      {"selftest\n0\n9\n", "Ignore first # entries : "},
      {"selftest\n0\n9\n0\n", "Number of Entries to Study : "},
      {"import\n", "\nPlease Input Name:-"},
      {"import\ntwo\n", "\nPlease Input Name:-Load Which Game Number? [1-2] : "},
      {"import\ntwo\n7\n", "Load Which Game Number? [1-2] : Load Which Game Number? [1-2] : "},
      {"annotate\n", "\nPlease Input Name:-"},
      {"annotate\ntwo\n", "Importing ... OK\nLoad Which Game Number? [1-2, 0=all] : "},
      {"annotate\ntwo\n1\n", "Game Loaded OK!\nMaximum Thinking Time per Move (s) : "},
      {"annotate\ntwo\n1\n0\n", "Maximum Thinking Time per Move (s) : Maximum Thinking Time per Move (s) : "},
      {"annotate\ntwo\n1\n1\n", "Annotate to a file? [Y/N] : "},
      {"annotate\ntwo\n1\n1\nY\n", "\nDirectory of *.ann Files\n\n\nPlease Input Name:-"},
      {"study\ntwo\n1\n", "Game Loaded OK!\n(A)ccept Given Move or (R)e-evaluate? : "},
      {"study\ntwo\n1\nA\n", "(A)ccept Given Move or (R)e-evaluate? : Annotate to a file? [Y/N] : "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    RunResult r = run_program(c.input,
                              {.files = {{"tests/suite.epd", SUITE}, {"book.dat", BOOK}, {"two.pgn", TWO_GAMES}}});
    EXPECT_TRUE(ends_with(r.out, c.question + GOODBYE)) << tail_of(r.out);
    EXPECT_EQ(r.status, 1);
  }
}

// Files that cannot be read or written: their folder missing, not a folder,
// unwritable, or the file itself a folder, in every dialogue that opens one.
// The dialogue's message comes, and the game, the book and every other file
// stay as they were.
TEST(RobustFiles, FilesThatCannotBeOpenedLeaveEverythingAsItWas) {
  enum Damage { NO_FOLDER, FOLDER_IS_A_FILE, UNWRITABLE_FOLDER, FILE_IS_A_FOLDER };
  struct Case {
    std::string command;  // with its answers
    std::string folder;   // where the file lives
    std::string file;
    std::string message;
  };
  const std::string cannot = "\n!!! Cannot Open File !!!\n";
  const std::vector<Case> cases = {
      {"save\ngame\n", "games", "game.chs", cannot},
      {"load\nsample\n", "games", "sample.chs", cannot},
      {"export\ngame\n", "games", "game.pgn", "\n!! CANNOT OPEN FILE !!\n"},
      {"test\nsuite\n", "tests", "suite.epd", cannot},
      {"epdanaly\nsuite\n", "tests", "suite.epd", cannot},
      {"test\nsuite\n0\nyes\n", ".", "suite.out", cannot},
      {"import\nfool\n", ".", "fool.pgn", cannot},
      {"annotate\nfool\n", ".", "fool.pgn", cannot},
      {"study\nfool\n", ".", "fool.pgn", cannot},
      {"annotate\nfool\n1\nY\nnotes\n", ".", "notes.ann", "\n!!! Cannot Create File !!!\n"},
      // The one move is in the book: no search, then the book is saved.
      {"annotate\nopening\n1\nN\n", ".", "book.dat", "Saving Opening Book!\nFailed to save opening book \"book.dat\"\n"},
  };
  const std::string fen = "FEN is: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n";
  for (const Case &c : cases) {
    for (Damage damage : {NO_FOLDER, FOLDER_IS_A_FILE, UNWRITABLE_FOLDER, FILE_IS_A_FOLDER}) {
      // The working folder itself is needed whole for the log.
      if (c.folder == "." && damage != FILE_IS_A_FOLDER) continue;
      SCOPED_TRACE(c.command + " damage " + std::to_string(damage));
      auto damage_folder = [&](const std::string &root) {
        const fs::path folder = fs::path(root) / c.folder;
        switch (damage) {
          case NO_FOLDER: fs::remove_all(folder); break;
          case FOLDER_IS_A_FILE:
            fs::remove_all(folder);
            std::ofstream(folder) << "x";
            break;
          case UNWRITABLE_FOLDER:
            // Not even the superuser can make files inside /proc.
            fs::remove_all(folder);
            if (geteuid() == 0) {
              fs::create_directory_symlink("/proc", folder);
            } else {
              fs::create_directory(folder);
              chmod(folder.c_str(), 0555);
            }
            break;
          case FILE_IS_A_FOLDER:
            fs::remove_all(folder / c.file);
            fs::create_directories(folder / c.file);
            break;
        }
      };
      RunResult r = run_program("e2e4\ndfen\n" + c.command + "dfen\nmoves\n1\n1\nquit\n",
                                {.files = {{"book.dat", BOOK}, {"tests/suite.epd", SUITE}, {"fool.pgn", FOOL},
                                           {"opening.pgn", "[Event \"Opening\"]\n\n1. e4 *\n"}},
                                 .keep_folder = true,
                                 .prepare = damage_folder});
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(contains_in_order(r.out, {fen, c.message, fen, " 1.   E2 - E4       .......\n"}));
      const fs::path folder = fs::path(r.folder) / c.folder;
      if (c.file != "book.dat") {
        EXPECT_EQ(read_file((fs::path(r.folder) / "book.dat").string()), BOOK);
      }
      EXPECT_EQ(read_file((fs::path(r.folder) / ".stderr").string()), "");
      switch (damage) {
        case FILE_IS_A_FOLDER: EXPECT_TRUE(fs::is_directory(folder / c.file)); break;
        case FOLDER_IS_A_FILE: EXPECT_EQ(read_file(folder.string()), "x"); break;
        case NO_FOLDER: EXPECT_FALSE(fs::exists(folder)); break;
        case UNWRITABLE_FOLDER: break;
      }
      if (damage == UNWRITABLE_FOLDER) {
        std::error_code ignored;
        if (geteuid() == 0) fs::remove(folder, ignored);
        else chmod(folder.c_str(), 0755);
      }
      remove_folder(r.folder);
    }
  }
}

// A pipe where a dialogue reads or writes a file: opening it would wait for
// the other end, so it is refused like any file that cannot be opened, and
// the pipe stays.
TEST(RobustFiles, APipeInPlaceOfAFileNeverMakesADialogueWait) {
  struct Case {
    std::string command;  // with its answers
    std::string pipe;     // relative path of the pipe
    std::string message;
  };
  const std::string cannot = "\n!!! Cannot Open File !!!\n";
  const std::vector<Case> cases = {
      {"save\ngame\n", "games/game.chs.tmp", cannot},
      {"load\nsample\n", "games/sample.chs", cannot},
      {"test\nsuite\n", "tests/suite.epd", cannot},
      {"test\nsuite\n0\nyes\n", "suite.out", cannot},
      {"import\nfool\n", "fool.pgn", cannot},
      {"annotate\nfool\n1\nY\nnotes\n", "notes.ann", "\n!!! Cannot Create File !!!\n"},
  };
  const std::string fen = "FEN is: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    RunResult r = run_program("e2e4\ndfen\n" + c.command + "dfen\nquit\n",
                              {.files = {{"book.dat", BOOK}, {"tests/suite.epd", SUITE}, {"fool.pgn", FOOL}},
                               .keep_folder = true,
                               .timeout_seconds = 20,
                               .prepare = [&](const std::string &root) {
                                 const fs::path pipe = fs::path(root) / c.pipe;
                                 fs::create_directories(pipe.parent_path());
                                 fs::remove(pipe);
                                 ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
                               }});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains_in_order(r.out, {fen, c.message, fen}));
    EXPECT_EQ(fs::status(fs::path(r.folder) / c.pipe).type(), fs::file_type::fifo);
    remove_folder(r.folder);
  }
}

// The computer playing both sides past move 500, switched off and on again
// ("both" and "coff") to keep it going: it fills the game record to its last
// ply and then says so at every turn, and nothing is written past it.
TEST(RobustFiles, SelfPlayMeetsTheEndOfTheGameRecord) {
  const std::vector<std::string> shuffle = {"b1c3", "b8c6", "c3b1", "c6b8"};
  std::string input;
  for (int i = 0; i < 1016; ++i) input += shuffle[static_cast<std::size_t>(i) % shuffle.size()] + "\n";
  for (int i = 0; i < 6; ++i) input += "both\ncoff\nboth\n";
  input += "moves\n512\n513\nquit\n";
  RunResult r = run_program(input, {.args = {"D2", "L0", "NOBOOK"}});
  const std::string full = "\nThe game record is full: no further move can be played.\n";
  EXPECT_TRUE(contains_in_order(r.out, {"\n[509]W:>Varnholt Playing Both Sides!", "\nBest = ", "\n[513]W:>" + full,
                                        "\n[513]W:>Computer Autoplay OFF!", "\n[513]W:>Varnholt Playing Both Sides!",
                                        "\n[513]W:>" + full, "\n 512. ", "\n 513. .......\n"}))
      << tail_of(r.out);
  EXPECT_EQ(r.out.find("[514]"), std::string::npos);
  EXPECT_EQ(r.status, 1);
}
