// Runs the scripted GUI (tests/gui/xboard_driver.mjs, under Node) against the
// real program; chess.js, its independent rules check, is installed from the
// npm registry into the build folder on first use, and so is node-uci, the
// UCI client library that tests/gui/uci_client.mjs drives the program with.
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
// Runs tests/gui/uci_client.mjs: node-uci drives the program in UCI mode,
// chess.js checks its moves; given "--binary", "--chessjs" and "--nodeuci",
// then `args`.
DriverRun run_uci_client(const std::vector<std::string> &args, int timeout_seconds);
