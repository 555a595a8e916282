// The built deckprop run as a child by the web tests: its output, its
// messages and its status.
#ifndef DECKPROP_TESTS_WEB_RUN_DECKPROP_H_
#define DECKPROP_TESTS_WEB_RUN_DECKPROP_H_

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace web_tests {

// What a run of the program wrote, and its status.
struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

// Reads the descriptor to its end.
inline std::string drain(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// Runs the built deckprop with the arguments and `input` on standard input,
// in a UTF-8 console (DECKPROP_CONSOLE unset).
inline Outcome run_deckprop(const std::vector<std::string>& args,
                            std::string_view input = "") {
  int in[2], out[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  char err_path[] = "/tmp/deckprop-web-test-XXXXXX";
  const int err = ::mkstemp(err_path);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> argv_text = {DECKPROP_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("DECKPROP_CONSOLE=")) {
      env_text.emplace_back(*e);
    }
  }
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, DECKPROP_BINARY, &actions, nullptr, argv.data(),
                        env.data()),
            0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  std::thread feeder([&] {
    std::string_view rest = input;
    while (!rest.empty()) {
      const ssize_t n = ::write(in[1], rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(in[1]);
  });
  Outcome r;
  r.out = drain(out[0]);
  feeder.join();
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ::lseek(err, 0, SEEK_SET);
  r.err = drain(err);
  ::close(err);
  ::unlink(err_path);
  return r;
}

}  // namespace web_tests

#endif  // DECKPROP_TESTS_WEB_RUN_DECKPROP_H_
