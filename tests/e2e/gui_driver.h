// Runs the scripted GUI (tests/gui/xboard_driver.mjs, under Node) against the
// real program; chess.js, its independent rules check, is installed from the
// npm registry into the build folder on first use.
#pragma once
#include <string>
#include <vector>

struct DriverRun {
  std::string skip_reason;  // set when Node or chess.js cannot be had
  int status = -1;          // the driver's exit status: 0 when every game was clean
  std::string out;          // its report, with the transcript tail on failure
};

DriverRun run_gui_driver(const std::vector<std::string> &args, int timeout_seconds);
// Runs another script of tests/gui under Node, given "--chessjs FOLDER" and
// then `args`; its exit status and output come back the same way.
DriverRun run_chessjs_script(const std::string &script, const std::vector<std::string> &args, int timeout_seconds);
