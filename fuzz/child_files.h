// The files, the program and the settings of the fuzzers that run the built
// program as a child: its input written to a file, its outputs read back,
// its sanitizers' reports told by its status, its run given a deadline.
#ifndef DECKPROP_FUZZ_CHILD_FILES_H_
#define DECKPROP_FUZZ_CHILD_FILES_H_

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The asan build's program, named by the build; a plain "deckprop" else.
#ifndef DECKPROP_FUZZ_PROGRAM
#define DECKPROP_FUZZ_PROGRAM "deckprop"
#endif

namespace fuzz_child {

inline constexpr int kSanitizerStatus = 86;  // the child's status on a report
inline constexpr rlim_t kFileLimit = 64 << 20;  // bytes a file of a run holds
// The child's sanitizers' settings: a report ends it with kSanitizerStatus.
inline const std::string kAsanOptions =
    "ASAN_OPTIONS=exitcode=" + std::to_string(kSanitizerStatus) +
    ":detect_leaks=1:abort_on_error=0:symbolize=1";
inline const std::string kUbsanOptions =
    "UBSAN_OPTIONS=exitcode=" + std::to_string(kSanitizerStatus) +
    ":halt_on_error=1:print_stacktrace=1";

// Milliseconds of the monotonic clock, for a run's deadline.
inline std::uint64_t now_ms() {
  struct timespec t {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000 +
         static_cast<std::uint64_t>(t.tv_nsec) / 1000000;
}

// The program run: DECKPROP_FUZZ_PROGRAM if set, else the asan build's.
inline const char* program_path() {
  const char* path = std::getenv("DECKPROP_FUZZ_PROGRAM");
  return path != nullptr && *path != '\0' ? path : DECKPROP_FUZZ_PROGRAM;
}

// The whole file, or "" when it cannot be read.
inline std::string read_all(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

// Writes the file anew with the bytes; false if not all were written.
inline bool write_file(const std::string& path, std::string_view bytes) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  close(fd);
  return done == bytes.size();
}

}  // namespace fuzz_child

#endif  // DECKPROP_FUZZ_CHILD_FILES_H_
