// The interrupt signal before xboard mode: ignored when a GUI or a script
// drives the program through a pipe, still the end of the run at a terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/run.h"

namespace {

struct Interrupted {
  std::string out;
  int status = -1;  // exit status, or -1 when a signal ended it
  int signal = 0;   // the signal that ended it, or 0
};

// Reads what the program writes until `enough` says so or the output ends;
// false when nothing comes for a minute.
template <typename Enough>
bool read_until(int fd, std::string &out, Enough enough) {
  char buffer[4096];
  while (!enough(out)) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Starts the program with standard input on a pipe or on a terminal, sends
// SIGINT once its first line is out (before it has read anything), then
// types `input` and collects the rest of its output.
Interrupted interrupt_then_type(const std::string &input, bool terminal) {
  Interrupted result;
  std::string pattern = (std::filesystem::temp_directory_path() / "varnholt-int-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return result;
  int out_pipe[2];
  int in_read = -1;
  int in_write = -1;
  if (pipe(out_pipe) != 0) return result;
  if (terminal) {
    in_write = posix_openpt(O_RDWR | O_NOCTTY);
    if (in_write < 0 || grantpt(in_write) != 0 || unlockpt(in_write) != 0) return result;
    in_read = open(ptsname(in_write), O_RDWR | O_NOCTTY);
  } else {
    int in_pipe[2];
    if (pipe(in_pipe) != 0) return result;
    in_read = in_pipe[0];
    in_write = in_pipe[1];
  }
  if (in_read < 0) return result;

  const pid_t child = fork();
  if (child == 0) {
    dup2(in_read, STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    if (chdir(pattern.c_str()) != 0) _exit(127);
    setenv("VARNHOLT_SEED", "1", 1);
    std::signal(SIGINT, SIG_DFL);
    // L0: the reply is searched to the depth asked, not for seconds.
    execl(VARNHOLT_BINARY, VARNHOLT_BINARY, "L0", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(in_read);
  close(out_pipe[1]);
  // The first line is written after start-up has chosen what SIGINT does.
  const bool started =
      read_until(out_pipe[0], result.out, [](const std::string &o) { return o.find('\n') != std::string::npos; });
  kill(child, SIGINT);
  if (started && write(in_write, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    // The program may already be gone; what it printed tells the rest.
  }
  if (!terminal) close(in_write);
  const bool ended = read_until(out_pipe[0], result.out, [](const std::string &) { return false; });
  if (!ended) kill(child, SIGKILL);
  close(out_pipe[0]);
  if (terminal) close(in_write);
  int raw = 0;
  waitpid(child, &raw, 0);
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}

}  // namespace

TEST(Interrupt, IgnoredFromTheStartWhenInputIsAPipe) {
  Interrupted r = interrupt_then_type("xboard\nnew\nsd 3\ne2e4\nquit\n", false);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains_in_order(r.out, {WELCOME_NO_BOOK, "\nmove ", GOODBYE}));
}

TEST(Interrupt, EndsTheRunAtATerminalBeforeXboardMode) {
  Interrupted r = interrupt_then_type("xboard\nquit\n", true);
  EXPECT_EQ(r.signal, SIGINT) << r.out;
  EXPECT_EQ(r.out.find("Thanks for Playing"), std::string::npos);
}
