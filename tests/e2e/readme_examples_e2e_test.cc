// The README's examples, run as they stand after its set-up: each shell
// block of its user guide (an indented block of `deckprop`, `printf` and
// `curl` commands) in one folder, in order, with `deckprop` found on PATH
// as the set-up leaves it.  Only the page's address is changed, to the port
// a server of this run listens on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace e2e {
namespace {

// The shell blocks between `from` and `to`: runs of lines indented by four
// blanks after a blank line, outside ``` fences, that name a command.
std::vector<std::string> shell_blocks(const std::string& text,
                                      const std::string& from,
                                      const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return {};
  std::istringstream lines(text.substr(start, text.find(to, start) - start));
  std::vector<std::string> blocks;
  std::string line, block, previous = "x";
  bool fenced = false;
  auto close = [&] {
    if (!block.empty() &&
        (block.starts_with("deckprop ") || block.starts_with("printf ") ||
         block.starts_with("curl "))) {
      blocks.push_back(block);
    }
    block.clear();
  };
  while (std::getline(lines, line)) {
    if (line.starts_with("```")) fenced = !fenced;
    const bool code = !fenced && line.starts_with("    ") &&
                      (!block.empty() || previous.empty());
    if (code) {
      block += line.substr(4) + "\n";
    } else {
      close();
    }
    previous = line;
  }
  close();
  return blocks;
}

// A `deckprop serve` on a free loopback port, ended with the object.
class Server {
 public:
  explicit Server(const std::string& program) {
    const std::string command =
        "echo $$; exec '" + program + "' serve --listen 127.0.0.1:0 2>&1";
    pipe_ = ::popen(command.c_str(), "r");
    char line[256];
    if (pipe_ && std::fgets(line, sizeof line, pipe_)) pid_ = std::atoi(line);
    if (pipe_ && std::fgets(line, sizeof line, pipe_)) {
      const std::string text(line);
      const std::string address = "127.0.0.1:";
      const std::size_t at = text.find(address);
      if (at != std::string::npos) {
        const std::size_t from = at + address.size();
        port_ = text.substr(from,
                            text.find_first_not_of("0123456789", from) - from);
      }
    }
  }
  ~Server() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    if (pipe_) ::pclose(pipe_);
  }
  const std::string& port() const { return port_; }

 private:
  FILE* pipe_ = nullptr;
  int pid_ = -1;
  std::string port_;
};

struct BlockRun {
  int status = -1;
  std::string out, err;
};

// Runs `script` by /bin/sh -e in `folder`, with `bin` first on PATH and
// `folder` as HOME (its .curlrc keeps curl's progress meter off standard
// error, and fails on an answer other than 2xx).
BlockRun run_block(const TempDir& folder, const std::string& bin,
                   const std::string& script, int index) {
  const std::string name = folder.file("block" + std::to_string(index));
  std::ofstream(name + ".sh") << script;
  const std::string command = "cd '" + folder.path() + "' && HOME=. PATH='" +
                              bin + "':\"$PATH\" /bin/sh -e '" + name +
                              ".sh' >'" + name + ".out' 2>'" + name + ".err'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          read_file(name + ".out"), read_file(name + ".err")};
}

std::size_t count_lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Whether a JSON text has an "error" that is not null.
bool has_error(const std::string& json) {
  const std::string key = "\"error\":";
  for (std::size_t at = json.find(key); at != std::string::npos;
       at = json.find(key, at + 1)) {
    const std::size_t value = json.find_first_not_of(' ', at + key.size());
    if (json.compare(value, 4, "null") != 0) return true;
  }
  return false;
}

TEST(ReadmeExamplesTest, RunAsWrittenWithDeckpropOnPath) {
  const std::vector<std::string> blocks =
      shell_blocks(read_file(std::string(DECKPROP_SOURCE_DIR) + "/README.md"),
                   "\n## User guide", "\n## Development");
  // calc, table, draw and the page's API.
  ASSERT_GE(blocks.size(), 4u);
  std::string all;
  for (const std::string& block : blocks) all += block;
  for (const char* command :
       {"deckprop calc ", "deckprop table ", "deckprop draw ", "curl "}) {
    EXPECT_NE(all.find(command), std::string::npos) << command;
  }

  TempDir folder;
  const std::string bin = folder.file("bin");
  std::filesystem::create_directory(bin);
  std::filesystem::create_symlink(DECKPROP_BINARY, bin + "/deckprop");
  std::ofstream(folder.file(".curlrc")) << "silent\nshow-error\nfail\n";
  const BlockRun which = run_block(folder, bin, "command -v deckprop\n", 0);
  ASSERT_EQ(which.out, bin + "/deckprop\n");

  Server server(DECKPROP_BINARY);
  ASSERT_FALSE(server.port().empty());
  int index = 1;
  for (std::string block : blocks) {
    for (std::size_t at;
         (at = block.find("127.0.0.1:8080")) != std::string::npos;) {
      block.replace(at, 14, "127.0.0.1:" + server.port());
    }
    const BlockRun run = run_block(folder, bin, block, index++);
    EXPECT_EQ(run.status, 0) << block << run.err;
    EXPECT_EQ(run.err, "") << block;
    // What each block's commands write on standard output: calc's JSON
    // after its report; the table's two decks as JSON Lines; the API's
    // calc and its table of the same two decks.
    const auto has = [&](const char* text) {
      return block.find(text) != std::string::npos;
    };
    if (has("deckprop calc")) {
      EXPECT_NE(run.out.find("\"per_pitch\""), std::string::npos) << block;
    }
    // A workbook or a DXF drawing goes to its file only.
    if (has("--format xlsx") || has("--format dxf")) {
      EXPECT_EQ(run.out, "") << block;
    } else if (has("deckprop table")) {
      EXPECT_EQ(count_lines(run.out), 2u) << block << run.out;
      EXPECT_TRUE(run.out.starts_with("{\"line\":2,") &&
                  run.out.find("\n{\"line\":3,") != std::string::npos)
          << run.out;
    }
    if (has("curl ")) {
      EXPECT_NE(run.out.find("\"per_pitch\""), std::string::npos) << run.out;
      EXPECT_TRUE(run.out.find("{\"line\":2,") != std::string::npos &&
                  run.out.find("\n{\"line\":3,") != std::string::npos)
          << run.out;
      // No error but null ones.
      EXPECT_FALSE(has_error(run.out)) << run.out;
    }
  }

  // The files the examples write, each what its command makes.
  struct File {
    const char* name;
    const char* starts;
  };
  for (const File& f :
       {File{"sd-75.html", "<!DOCTYPE html>"}, File{"sd-75.svg", "<svg"},
        File{"ks-40.svg", "<svg"}, File{"decks.csv", "family,name,kind,"},
        File{"catalogue.csv",
             "\xEF\xBB\xBF"
             "line,family,"},
        // A zip's first entry; DXF's header section.
        File{"catalogue.xlsx", "PK\x03\x04"},
        File{"sd-75.dxf", "  0\nSECTION\n  2\nHEADER\n"}}) {
    const std::string text = read_file(folder.file(f.name));
    EXPECT_TRUE(text.starts_with(f.starts) ||
                text.find(std::string("\n") + f.starts) != std::string::npos)
        << f.name << ": " << text.substr(0, 80);
  }
  // Two decks at 0.8 to 1.6 mm by 0.1: nine thicknesses each, below the
  // header; every row computed (no error code).
  const std::string catalogue = read_file(folder.file("catalogue.csv"));
  EXPECT_EQ(count_lines(catalogue), 1u + 2u * 9u) << catalogue;
}

}  // namespace
}  // namespace e2e
