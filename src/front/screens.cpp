// The settings commands (prompted numbers and toggles), automatic moves and
// the five fixed information screens.
#include "front/screens.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "front/xboard.h"
#include "io/input.h"

namespace {
void print_lines(const char *const *lines, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) std::fputs(lines[i], stdout);
}

template <std::size_t N>
void print_lines(const char *const (&lines)[N]) {
  print_lines(lines, N);
}

// How one prompted setting is asked and bounded. A value below `low_trigger`
// becomes `low`; one above `high` becomes `high`; each with its note.
struct Prompt {
  const char *label;
  int low_trigger;
  int low;
  const char *low_note;
  int high;
  const char *high_note;
};

// Asks with the current value shown until a number comes, and bounds it.
int ask(const Prompt &p, int current) {
  int value = ask_number(std::string(p.label) + " [" + std::to_string(current) + "] :- ");
  if (value > p.high) {
    std::fputs(p.high_note, stdout);
    value = p.high;
  } else if (value < p.low_trigger) {
    std::fputs(p.low_note, stdout);
    value = p.low;
  }
  return value;
}

void toggle(int &field, const char *on, const char *off) {
  field = 1 - field;
  std::fputs(field == 1 ? on : off, stdout);
}

// Search depths the search's 50-ply tables leave room for.
constexpr int DEPTH_LOW = 2;
constexpr int DEPTH_HIGH = 40;

}  // namespace

void help_screen() {
  static const char *const lines[] = {
      "\n    Command List",
      "\n    ------------\n",
      "\nE2-E4/E2E4 - Move a Piece (i.e. from E2 to E4)",
      "\n               Neither method is case sensitive.",
      "\nNf3/exd5   - Or in Standard Algebraic Notation (SAN, e.g. O-O, e8=Q)",
      "\n0-0/0-0-0  - Castle King's Side/Queen's Side",
      "\nEP         - Capture a Pawn 'En-Passant' (can also use co-ordinate form)",
      "\nBoard      - Display the Board (Shortcut 'B')",
      "\nComphelp   - Help on how to use the Computer Player",
      "\nAnalyhelp  - Help on how to use the Specialist Analysis Functions",
      "\nMoves      - Display Move List",
      "\nRetake     - Retake Last Move (Shortcut 'R')",
      "\nGoto       - Goto a Previous Move",
      "\nSet        - Set the Value of a Player's Clock",
      "\nTimer      - Toggle the Timer ON/OFF",
      "\nClock      - Check the Time Remaining",
      "\nLoad       - Load a Previously Saved Game",
      "\nSave       - Save Current Game",
      "\nExport     - Export Current Game to .pgn Format",
      "\nImport     - Import a Game From .pgn Format",
      "\nResign     - Resign the Game",
      "\nFen        - Input a new FEN board position",
      "\nDFen       - Display Current FEN board position",
      "\nReset      - Start a New Game",
      "\nCredits    - Displays the Credits",
      "\nAbout      - Info About This Edition",
      "\nExit       - Exit the Program\n",
  };
  print_lines(lines);
}

void comphelp_screen() {
  static const char *const lines[] = {
      "\n    Computer Player Options",
      "\n    -----------------------\n",
      "\nComp     - Force Computer Player to Move",
      "\nSkill    - Set Computer Skill for Current Side (1-12)",
      "\nDepth    - Set the MINIMUM Computer Search Depth",
      "\nQui      - Set Minimum Quiescence Depth (0-12)",
      "\nHash     - Set Hash Table Size (0-16)",
      "\nDeath    - Toggle Fight to the Death ON/OFF (Computer never resigns)",
      "\nCmove    - Toggle Auto Computer Move ON/OFF",
      "\nAuto     - Set up Computer Automoves",
      "\nLimit    - Set Computer Time Limit. 0 = Unlimited",
      "\nWhite    - Computer Plays White",
      "\nBlack    - Computer Plays Black",
      "\nCoff     - Computer Does NOT Play by Default",
      "\n             Use 'Comp' to Force Computer to Move",
      "\nBoth     - Computer Plays BOTH Sides",
      "\nBook     - Toggle Opening Book ON/OFF",
      "\nLearn    - Toggle Opening Book Learning ON/OFF",
  };
  print_lines(lines);
}

void analyhelp_screen() {
  static const char *const lines[] = {
      "\n    Analysis Options",
      "\n    ----------------\n",
      "\nAnaly      - Give Static Position Analysis (Shortcut 'A')",
      "\nDanger     - Display Danger Squares (Shortcut 'D')",
      "\nTest       - Load & Run an EPD Test",
      "\nEPDanaly   - Analyse an EPD file",
      "\nAnnotate   - Annotate a PGN file",
      "\nStudy      - Study a PGN file and learn new positions",
      "\n               (Learns the first new game position only)",
      "\nSelftest   - Perform Self test on current Opening Book",
  };
  print_lines(lines);
}

void about_screen() {
  static const char *const lines[] = {
      "\n      About Varnholt '2000 V8.0",
      "\n      -------------------------",
      "\n\nRelease Date  -  Feb 2001",
      "\n\nMajor Enhancements Since Varnholt V7.0",
      "\n     Significant Speed Increases!",
      "\n     Vastly Improved Analysis Functions!",
      "\n     Some Code Portions Tidied!",
      "\n\nNext Version Will Include;",
      "\n     Unknown at This Stage!",
  };
  print_lines(lines);
}

void credits_screen() {
  // The fixed texts frame three names; ours name the project's own groups.
  static const char *const lines[] = {
      "\n     Credits",
      "\n     -------",
      "\n\nDesign & Programming : ",
      "The Varnholt Team",
      "\n\n Special Thanks to ",
      "the Varnholt test players, ",
      "without whose invaluable help",
      "\n        Varnholt would never have beaten him!\n",
      "\nAnd I am also enormously grateful to ",
      "the Varnholt build crew, ",
      "who has given me many good tips,",
      "\n   and who has converted and compiled Varnholt countless times!\n",
  };
  print_lines(lines);
}

void skill_command(FrontState &fs) {
  static const Prompt prompt{"    New Skill Level", 1, 1, "    (Set at 1)", 12, "    (Set at 12)"};
  int &skill = fs.game.side_to_move == WHITE ? fs.settings.skill_white : fs.settings.skill_black;
  skill = ask(prompt, skill);
}

void hash_command(FrontState &fs) {
  static const Prompt prompt{"    Set Hash Table Size (0-16)", 0, 0, "    (Set at 0)", 16, "    (Set at 16)"};
  int &size = fs.settings.hash_size;
  size = ask(prompt, size);
  if (size > 0) std::printf("\nSize %d = %d kbyte(s)", size, 1 << size);
  else std::fputs("\nHash Table OFF", stdout);
}

void limit_command(FrontState &fs) {
  static const Prompt prompt{"    Set Time Limit", 1, 0, "    (Unlimited)", 43200, "    (Set at 12 Hours)"};
  fs.settings.time_limit = ask(prompt, fs.settings.time_limit);
}

void qui_command(FrontState &fs) {
  static const Prompt prompt{"    New Quiescence Depth", 0, 0, "    (Set at 0)", 30, "    (Set at 30)"};
  fs.settings.qui_depth = ask(prompt, fs.settings.qui_depth);
}

void cmove_command(FrontState &fs) {
  toggle(fs.settings.auto_move, "Computer Automatic Move ON", "Computer Automatic Move OFF");
}

void death_command(FrontState &fs) {
  toggle(fs.settings.fight_to_death, "Fight To The Death ON", "Fight To The Death OFF");
}

void book_command(FrontState &fs) { toggle(fs.settings.book_on, "Opening Book ON", "Opening Book OFF"); }

void learn_command(FrontState &fs) {
  toggle(fs.settings.learn_on, "Opening Book Learning ON", "Opening Book Learning OFF");
}

void depth_command(FrontState &fs, const char *line) {
  int &depth = fs.settings.search_depth;
  if (std::strlen(line) > 5) {
    // The line form sets the depth without a question; it is bounded like
    // the question so the search stays inside its per-ply tables.
    int value = parse_field_number(line, 1);
    depth = value < DEPTH_LOW ? DEPTH_LOW : (value > DEPTH_HIGH ? DEPTH_HIGH : value);
    return;
  }
  static const Prompt prompt{"    New Search Depth", DEPTH_LOW, DEPTH_LOW, "    (Set at 2)", DEPTH_HIGH,
                             "    (Set at 40)"};
  depth = ask(prompt, depth);
}

void auto_command(FrontState &fs) {
  Settings &s = fs.settings;
  const int n = ask_number("How Many Automoves? - ");
  s.automoves_left = n < 0 ? 0 : n;
  s.saved_auto_move = s.auto_move;
  s.auto_move = 1;
}
