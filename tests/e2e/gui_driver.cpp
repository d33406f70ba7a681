// The scripted GUI's runner, the other chess.js scripts, and their one-time
// chess.js set-up.
#include "e2e/gui_driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string quote(const std::string &text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int shell(const std::string &command) {
  int raw = std::system(command.c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Installs chess.js once per build folder (tests run in parallel, hence the
// lock); returns the folder holding node_modules, or "" with `why` set.
std::string chessjs_folder(std::string &why) {
  std::string folder = std::string(VARNHOLT_TOOLS_DIR) + "/chessjs";
  if (shell("command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1") != 0) {
    why = "node and npm are not installed (.ci/run installs them), so chess.js cannot be had";
    return "";
  }
  std::string log = folder + "-install.log";
  std::string install = "test -f " + quote(folder + "/node_modules/chess.js/package.json") +
                        " || npm install --no-audit --no-fund --prefix " + quote(folder) + " chess.js@1.4.0";
  if (shell("flock " + quote(folder + ".lock") + " sh -c " + quote(install) + " > " + quote(log) + " 2>&1") != 0) {
    why = "npm could not install chess.js from the registry:\n" + slurp(log);
    return "";
  }
  return folder;
}
}  // namespace

DriverRun run_chessjs_script(const std::string &script, const std::vector<std::string> &args, int timeout_seconds) {
  DriverRun run;
  std::string folder = chessjs_folder(run.skip_reason);
  if (folder.empty()) return run;
  std::string path = std::string(VARNHOLT_SOURCE_DIR) + "/tests/gui/" + script;
  std::string out = (std::filesystem::temp_directory_path() /
                     ("varnholt-driver-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".out"))
                        .string();
  std::string command =
      "timeout " + std::to_string(timeout_seconds) + " node " + quote(path) + " --chessjs " + quote(folder);
  for (const std::string &arg : args) command += " " + quote(arg);
  run.status = shell(command + " > " + quote(out) + " 2>&1");
  run.out = slurp(out);
  std::filesystem::remove(out);
  return run;
}

DriverRun run_gui_driver(const std::vector<std::string> &args, int timeout_seconds) {
  std::vector<std::string> all = {"--binary", VARNHOLT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return run_chessjs_script("xboard_driver.mjs", all, timeout_seconds);
}
