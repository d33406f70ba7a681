// The scripted GUI's runner, the other chess.js scripts, the UCI client
// script, and their one-time npm set-up.
#include "e2e/gui_driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Makes text a single word for the shell. A quote inside it closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string &text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Gives -1 when the command could not be started or the shell ended on a signal, so a caller
// testing for 0 takes neither for success.
int shell(const std::string &command) {
  int raw = std::system(command.c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Installs an npm package once per build folder (tests run in parallel,
// hence the lock); returns the folder holding node_modules, or "" with `why`
// set.
std::string npm_folder(const std::string &package, const std::string &version, const std::string &name,
                       std::string &why) {
  std::string folder = std::string(VARNHOLT_TOOLS_DIR) + "/" + name;
  if (shell("command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1") != 0) {
    why = "node and npm are not installed (.ci/run installs them), so " + package + " cannot be had";
    return "";
  }
  // The log and the lock lie beside the folder, so both can be created before npm has made it.
  std::string log = folder + "-install.log";
  // The check for package.json runs under the lock: a test that waited while another installed the
  // package finds it there and skips npm.
  std::string install = "test -f " + quote(folder + "/node_modules/" + package + "/package.json") +
                        " || npm install --no-audit --no-fund --prefix " + quote(folder) + " " + package + "@" + version;
  // The install command already holds quoted paths; quoting it whole once more hands it to sh -c
  // as one argument.
  if (shell("flock " + quote(folder + ".lock") + " sh -c " + quote(install) + " > " + quote(log) + " 2>&1") != 0) {
    why = "npm could not install " + package + " from the registry:\n" + slurp(log);
    return "";
  }
  return folder;
}

std::string chessjs_folder(std::string &why) { return npm_folder("chess.js", "1.4.0", "chessjs", why); }

// `arguments` must start with a space, since it is joined straight to the script's path. Errors
// are merged into the returned text, and `status` is set whether or not the script succeeds; a run
// stopped by timeout gives 124.
std::string run_node(const std::string &script, const std::string &arguments, int timeout_seconds, int &status) {
  std::string path = std::string(VARNHOLT_SOURCE_DIR) + "/tests/gui/" + script;
  // The process id keeps tests running in parallel off each other's output file; the random number
  // separates runs within one process.
  std::string out = (std::filesystem::temp_directory_path() /
                     ("varnholt-driver-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".out"))
                        .string();
  std::string command = "timeout " + std::to_string(timeout_seconds) + " node " + quote(path) + arguments;
  status = shell(command + " > " + quote(out) + " 2>&1");
  std::string text = slurp(out);
  std::filesystem::remove(out);
  return text;
}
}  // namespace

// On a skip the run comes back with `skip_reason` set and `status` still -1, so callers must look
// at the reason before the status.
DriverRun run_chessjs_script(const std::string &script, const std::vector<std::string> &args, int timeout_seconds) {
  DriverRun run;
  std::string folder = chessjs_folder(run.skip_reason);
  if (folder.empty()) return run;
  std::string arguments = " --chessjs " + quote(folder);
  for (const std::string &arg : args) arguments += " " + quote(arg);
  run.out = run_node(script, arguments, timeout_seconds, run.status);
  return run;
}

// Both packages must be there before the client starts; the first one missing supplies the skip
// reason and the rest is not tried.
DriverRun run_uci_client(const std::vector<std::string> &args, int timeout_seconds) {
  DriverRun run;
  std::string chessjs = chessjs_folder(run.skip_reason);
  if (chessjs.empty()) return run;
  std::string client = npm_folder("node-uci", "1.3.4", "nodeuci", run.skip_reason);
  if (client.empty()) return run;
  std::string arguments =
      " --binary " + quote(VARNHOLT_BINARY) + " --chessjs " + quote(chessjs) + " --nodeuci " + quote(client);
  for (const std::string &arg : args) arguments += " " + quote(arg);
  run.out = run_node("uci_client.mjs", arguments, timeout_seconds, run.status);
  return run;
}

// The script sees --chessjs and its folder first, then --binary, then the caller's arguments,
// because run_chessjs_script puts its own option in front.
DriverRun run_gui_driver(const std::vector<std::string> &args, int timeout_seconds) {
  std::vector<std::string> all = {"--binary", VARNHOLT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return run_chessjs_script("xboard_driver.mjs", all, timeout_seconds);
}
