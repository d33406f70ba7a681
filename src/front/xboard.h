// The xboard protocol commands: the mode switch, clocks from the interface,
// depth and time settings, reseeding and results.
#pragma once
#include "front/state.h"

// The interface's last "time" and "otim" values in seconds, kept as the
// program's own and its opponent's clock until its next move starts.
struct XboardClocks {
  int own = 0;
  int opponent = 0;
  int own_pending = 0;
  int opponent_pending = 0;
  // For the tournament setting's time use: the last "time" value as sent
  // (centiseconds, 0 before any), and "level"'s moves per control (0 for
  // the whole game) and increment in milliseconds.
  int own_centis = 0;
  int level_moves = 0;
  int level_increment_ms = 0;
};
extern XboardClocks xboard_clocks;
// A new game starts from its own clocks: values the interface sent for the
// game before are dropped.
void clear_xboard_clocks();

void xboard_command(FrontState &fs);
// "go": the clocks run and the computer may move by itself again.
void go_command(FrontState &fs);
void random_command(FrontState &fs);
void result_command(FrontState &fs, const char *line);
// "time" and "otim" with a number of centiseconds.
void time_command(FrontState &fs, const char *line);
// "level MOVES BASE INCREMENT": only remembered, for the tournament setting.
void level_command(FrontState &fs, const char *line);
void sd_command(FrontState &fs, const char *line);
void st_command(FrontState &fs, const char *line);

// The number in blank-separated field k of the line (k = 0 is the command).
int parse_field_number(const char *line, int k);
// At the start of the computer's own move: the side to move gets the
// interface's "time" value and the other side its "otim" value, when they
// arrived since the last move.
void apply_xboard_clocks(FrontState &fs);
