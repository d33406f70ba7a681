// Chess clocks: wall-clock seconds charged to the side that has just moved,
// the timer, clock and set commands, and the per-move time budget.
#include "front/clocks.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "io/input.h"

namespace {
// The driven clock of VARNHOLT_CLOCK, read once.
struct DrivenClock {
  bool checked = false;
  bool driven = false;
  std::int64_t next = 0;
  std::int64_t step = 0;
};
DrivenClock driven_clock;

void read_clock_setting() {
  driven_clock.checked = true;
  const char *text = std::getenv("VARNHOLT_CLOCK");
  if (text == nullptr || *text == '\0') return;
  char *end = nullptr;
  long long start = std::strtoll(text, &end, 10);
  if (end == text) return;
  long long step = 0;
  if (*end == '+') {
    const char *step_text = end + 1;
    step = std::strtoll(step_text, &end, 10);
    if (end == step_text) return;
  }
  if (*end != '\0') return;
  driven_clock.driven = true;
  driven_clock.next = start;
  driven_clock.step = step;
}

int clamp_to_int(std::int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < -INT_MAX) return -INT_MAX;
  return static_cast<int>(value);
}

// Clocks may be set to any number, so the charge is kept inside int range.
void charge(int &clock, std::int64_t seconds) { clock = clamp_to_int(static_cast<std::int64_t>(clock) - seconds); }

int &clock_of(GameState &g, int side) { return side == WHITE ? g.clock_white : g.clock_black; }
}  // namespace

std::int64_t wall_seconds() {
  if (!driven_clock.checked) read_clock_setting();
  if (!driven_clock.driven) return static_cast<std::int64_t>(std::time(nullptr));
  std::int64_t now = driven_clock.next;
  driven_clock.next += driven_clock.step;
  return now;
}

void charge_clocks(FrontState &fs) {
  GameState &g = fs.game;
  Settings &s = fs.settings;
  if (s.timer_on != 1 || g.side_to_move == g.clock_side) return;
  std::int64_t now = wall_seconds();
  charge(clock_of(g, opponent(g.side_to_move)), now - g.clock_stamp);
  g.clock_stamp = now;
  g.clock_side = g.side_to_move;
  if (output_mode == OutputMode::xboard) return;
  std::printf("White: %ds  Black: %ds\n", g.clock_white, g.clock_black);
  if (g.clock_black <= 0) std::fputs("BLACK is out of time!\n", stdout);
  if (g.clock_white <= 0) std::fputs("WHITE is out of time!\n", stdout);
  if (g.clock_black <= 0 || g.clock_white <= 0) {
    s.timer_on = 0;
    s.computer_side = 0;
  }
}

void timer_command(FrontState &fs) {
  GameState &g = fs.game;
  Settings &s = fs.settings;
  s.timer_on = 1 - s.timer_on;
  if (s.timer_on == 1) {
    std::fputs("TIMER ON!\n", stdout);
    g.clock_stamp = wall_seconds();
  } else {
    std::fputs("TIMER OFF!\n", stdout);
    charge(clock_of(g, g.side_to_move), wall_seconds() - g.clock_stamp);
  }
}

void clock_command(FrontState &fs) {
  GameState &g = fs.game;
  if (fs.settings.timer_on == 1) {
    std::int64_t now = wall_seconds();
    charge(clock_of(g, g.side_to_move), now - g.clock_stamp);
    g.clock_stamp = now;
  }
  std::fputs("TIMER", stdout);
  std::fputs(fs.settings.timer_on == 1 ? " ON  " : " OFF  ", stdout);
  std::printf("White: %ds  Black: %ds\n", g.clock_white, g.clock_black);
}

void set_command(FrontState &fs) {
  std::fputs("Which Player [W/B]? - ", stdout);
  int player = 0;
  while (player != 'W' && player != 'B') player = input_upper_char();
  int &clock = player == 'W' ? fs.game.clock_white : fs.game.clock_black;
  clock = ask_number("New Clock Value - ");  // any number, taken as it is
  std::fputs("New Clock Value Set!\n", stdout);
}

int time_budget(int move_number, int own, int opp, int own_material, int opp_material) {
  int d = 55 - move_number;
  if (d < 25) d = 25;
  if (opp > own) d += 1;
  int m = own_material + opp_material;
  if (m > 70) d -= 1;
  if (m <= 32) {
    if (own > 600) d -= 1;
    if (m < 29) d -= 1;
    if (m < 25) d -= 1;
  }
  if (m <= 20) {
    d -= 1;
    if (m < 17) d -= 1;
    if (m < 13) d -= 1;
    if (own > 450) d -= 1;
    if (own > 600) d -= 1;
  }
  return own / d;
}

int move_time_budget(const FrontState &fs) {
  const GameState &g = fs.game;
  const Settings &s = fs.settings;
  if (fs.pass.hint_request == 1) return 0;
  if (s.timer_on != 1) return clamp_to_int(10 * static_cast<std::int64_t>(s.time_limit));
  int side = g.side_to_move;
  int own_clock = side == WHITE ? g.clock_white : g.clock_black;
  int opp_clock = side == WHITE ? g.clock_black : g.clock_white;
  int own_material = material(side, g.work_board);
  int opp_material = material(opponent(side), g.work_board);
  int budget = time_budget(g.move_number, clamp_to_int(10 * static_cast<std::int64_t>(own_clock)),
                           clamp_to_int(10 * static_cast<std::int64_t>(opp_clock)), own_material, opp_material);
  if (own_material > opp_material && own_clock > 10 && own_clock < 60) budget += 1;
  return budget;
}
