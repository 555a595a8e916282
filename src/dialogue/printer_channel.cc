#include "dialogue/printer_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dialogue {
namespace {

// How long the end of the program waits for a print command to take the
// last of the report before it closes the command's input.
constexpr int kDrainWaitMs = 2000;

// Waits for a child, retrying when a signal interrupts the wait.
int wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// A descriptor the sink opens never takes the place of a closed standard
// input, output or error, where the program's own reads and writes would
// meet it.
int above_standard_descriptors(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

// A regular file that standard output is not: what is written to it cannot
// be seen interleaved with the screen.  A device, a pipe or standard
// output's own file can.
bool is_file_of_its_own(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return false;
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) != 0 || out.st_dev != file.st_dev ||
         out.st_ino != file.st_ino;
}

// "status 127", "signal 9": how a print command ended.
void describe_end(int status, char* text, std::size_t size) {
  if (WIFSIGNALED(status)) {
    (void)std::snprintf(text, size, "the print command was ended by signal %d",
                        WTERMSIG(status));
  } else {
    (void)std::snprintf(text, size, "the print command exited with status %d",
                        WEXITSTATUS(status));
  }
}

}  // namespace

PrinterSink::~PrinterSink() {
  if (fd_ >= 0) ::close(fd_);
}

WriteStatus PrinterSink::open() {
  apart_ = false;
  if (!is_command()) {
    fd_ = above_standard_descriptors(::open(
        setting_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd_ >= 0) {
      apart_ = is_file_of_its_own(fd_);
      return WriteStatus::kWritten;
    }
    const WriteStatus refused = classify_write_errno(errno);
    if (refused != WriteStatus::kLost) return refused;
    not_ready(std::strerror(errno));
    return WriteStatus::kLost;
  }

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    not_ready(std::strerror(errno));
    return WriteStatus::kLost;
  }
  ends[0] = above_standard_descriptors(ends[0]);
  ends[1] = above_standard_descriptors(ends[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // The program ignores SIGPIPE for itself; the command gets the default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const std::string command = setting_.substr(1);
  char sh[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command.c_str()), nullptr};
  const int error =
      posix_spawn(&child_, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    child_ = -1;
    not_ready(std::strerror(error));
    return WriteStatus::kLost;
  }
  fd_ = ends[1];
  return WriteStatus::kWritten;
}

WriteStatus PrinterSink::prepare_write() {
  if (not_ready_ || fd_ >= 0) return WriteStatus::kWritten;
  const WriteStatus opened = open();
  return opened == WriteStatus::kLost ? WriteStatus::kWritten : opened;
}

WriteStatus PrinterSink::write(std::string_view bytes) {
  if (not_ready_) return WriteStatus::kLost;
  if (fd_ < 0) {
    const WriteStatus opened = open();
    if (opened != WriteStatus::kWritten) return opened;
  }
  if (child_ > 0) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      child_ = -1;
      char reason[96];
      describe_end(status, reason, sizeof reason);
      ::close(fd_);
      fd_ = -1;
      not_ready(reason);
      return WriteStatus::kLost;
    }
  }
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) {
      return static_cast<std::size_t>(n) == bytes.size() ? WriteStatus::kWritten
                                                         : WriteStatus::kLost;
    }
    if (errno == EINTR) continue;
    const WriteStatus refused = classify_write_errno(errno);
    if (refused != WriteStatus::kLost && !is_command()) return refused;
    const int error = errno;
    collect_command(false);
    not_ready(error == EPIPE ? "the print command stopped reading"
                             : std::strerror(error));
    return WriteStatus::kLost;
  }
}

void PrinterSink::reset() { not_ready_ = false; }

void PrinterSink::close() { collect_command(true); }

void PrinterSink::collect_command(bool report) {
  // A command that ends while bytes of the report wait in its pipe did not
  // print them, whatever its status: before closing, give it a moment to
  // take them or to end.
  bool left_unread = false;
  int status = -1;
  bool ended = false;
  if (fd_ >= 0 && child_ > 0 && report) {
    for (int waited_ms = 0; waited_ms < kDrainWaitMs; waited_ms += 10) {
      int unread = 0;
      if (::ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) break;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        ended = true;
        left_unread = true;
        break;
      }
      ::poll(nullptr, 0, 10);
    }
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (child_ <= 0) return;
  if (!ended) status = wait_for(child_);
  child_ = -1;
  if (!report || not_ready_) return;
  if (status != 0 && status != -1) {
    char reason[96];
    describe_end(status, reason, sizeof reason);
    not_ready(reason);
  } else if (left_unread) {
    not_ready("the print command ended without reading it");
  }
}

void PrinterSink::not_ready(std::string_view reason) {
  if (not_ready_) return;
  not_ready_ = true;
  char line[512];
  const int n = std::snprintf(
      line, sizeof line,
      "deckprop: printer \"%.*s\" is not ready: %.*s; the report is not "
      "printed\n",
      static_cast<int>(std::min<std::size_t>(setting_.size(), 200)),
      setting_.data(),
      static_cast<int>(std::min<std::size_t>(reason.size(), 200)),
      reason.data());
  notices_->write(std::string_view(line, static_cast<std::size_t>(n)));
}

void PrinterChannel::connect() {
  if (!unit_) {
    ByteSink* bytes = &sink_;
    if (utf8_) bytes = utf8_.get();
    unit_.emplace(*bytes, "PRN");
    unit_->hold_output(held_);
  }
  sink_.reset();
  unit_->sink_reset();
}

}  // namespace dialogue
