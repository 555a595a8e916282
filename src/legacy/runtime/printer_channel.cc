#include "legacy/runtime/printer_channel.h"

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

#include "text/escaped_text.h"

namespace runtime {
namespace {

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

}  // namespace

PrinterSink::~PrinterSink() { close_descriptors(); }

void PrinterSink::close_descriptors() {
  if (fd_ >= 0) ::close(fd_);
  if (read_end_ >= 0) ::close(read_end_);
  fd_ = read_end_ = -1;
}

WriteStatus PrinterSink::open() {
  apart_ = false;
  return is_command() ? open_command() : open_file();
}

WriteStatus PrinterSink::open_file() {
  // A device or a FIFO is opened without waiting (a FIFO has no reader when
  // that fails with ENXIO), but its writes may wait: what the screen holds
  // is shown first.
  struct stat named {};
  if (::stat(setting_.c_str(), &named) == 0 && !S_ISREG(named.st_mode) &&
      before_block_ != nullptr) {
    before_block_->pass_on();
    // Passing on held output may have written to this sink already.
    if (fd_ >= 0) return WriteStatus::kWritten;
    if (not_ready_) return WriteStatus::kLost;
  }
  fd_ = above_standard_descriptors(
      ::open(setting_.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
  if (fd_ < 0) {
    const int error = errno;
    const WriteStatus refused = classify_write_errno(error);
    if (refused != WriteStatus::kLost) return refused;
    not_ready(error == ENXIO ? "no process reads the FIFO"
                             : std::strerror(error));
    return WriteStatus::kLost;
  }
  (void)::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // Standard output's (or standard error's) own file: appending beside it
  // would be overwritten by its writes at its own offset, so the printer
  // shares its descriptor and offset, and its order.
  struct stat file {};
  if (::fstat(fd_, &file) == 0) {
    for (int standard : {STDOUT_FILENO, STDERR_FILENO}) {
      struct stat other {};
      if (::fstat(standard, &other) == 0 && other.st_dev == file.st_dev &&
          other.st_ino == file.st_ino) {
        const int shared =
            ::fcntl(standard, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (shared >= 0) {
          ::close(fd_);
          fd_ = shared;
        }
        break;
      }
    }
  }
  apart_ = is_file_of_its_own(fd_);
  return WriteStatus::kWritten;
}

WriteStatus PrinterSink::open_command() {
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
  // The program ignores SIGPIPE and SIGXFSZ for itself; the command gets
  // the default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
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
  if (error != 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    child_ = -1;
    not_ready(std::strerror(error));
    return WriteStatus::kLost;
  }
  // The read end stays open here too: a write never fails for want of a
  // reader, so it is written without waiting and the command's end is
  // watched instead, and what the command leaves unread can be counted.
  read_end_ = ends[0];
  fd_ = ends[1];
  (void)::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  command_first_report_ = current_report();
  command_first_byte_ = offered_;
  return WriteStatus::kWritten;
}

WriteStatus PrinterSink::prepare_write() {
  if (not_ready_ || fd_ >= 0) return WriteStatus::kWritten;
  const WriteStatus opened = open();
  return opened == WriteStatus::kLost ? WriteStatus::kWritten : opened;
}

WriteStatus PrinterSink::write(std::string_view bytes) {
  if (not_ready_) {
    offered_ += bytes.size();
    return WriteStatus::kLost;
  }
  if (fd_ < 0) {
    const WriteStatus opened = open();
    if (opened != WriteStatus::kWritten) {
      offered_ += bytes.size();
      return opened;
    }
  }
  accepted_ = offered_;
  offered_ += bytes.size();
  if (child_ > 0) return write_to_command(bytes);
  // The rest of a short write is written again, so that the request that
  // fails says why.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      accepted_ += static_cast<std::size_t>(n);
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int error = n < 0 ? errno : EIO;
    const WriteStatus refused = classify_write_errno(error);
    if (refused != WriteStatus::kLost) return refused;
    not_ready(error == EPIPE ? "no process reads it any more"
                             : std::strerror(error));
    return WriteStatus::kLost;
  }
  return WriteStatus::kWritten;
}

WriteStatus PrinterSink::write_to_command(std::string_view bytes) {
  constexpr int kWatchMs = 100;  // how often a full pipe's reader is checked
  for (;;) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      command_ended(status, /*at_write=*/true);
      return WriteStatus::kLost;
    }
    if (bytes.empty()) return WriteStatus::kWritten;
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      accepted_ += static_cast<std::size_t>(n);
      bytes.remove_prefix(static_cast<std::size_t>(n));
      if (bytes.empty()) return WriteStatus::kWritten;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      struct pollfd room {
        fd_, POLLOUT, 0
      };
      (void)::poll(&room, 1, kWatchMs);
      continue;
    }
    // The write's own error is what the user is told, not the signal that
    // then ends the command.
    const int error = n < 0 ? errno : EIO;
    not_ready(std::strerror(error));
    ::kill(child_, SIGTERM);
    command_ended(wait_for(child_), /*at_write=*/true);
    return WriteStatus::kLost;
  }
}

void PrinterSink::command_ended(int status, bool at_write) {
  child_ = -1;
  if (status == -1) status = 0;  // not ours to wait for: nothing known
  int unread = 0;
  if (read_end_ < 0 || ::ioctl(read_end_, FIONREAD, &unread) != 0) unread = 0;
  close_descriptors();
  const std::uint64_t printed = accepted_ - static_cast<std::uint64_t>(unread);
  const bool failed = status != 0;
  if (unread == 0 && !failed && !at_write) return;
  char reason[160];
  if (WIFSIGNALED(status)) {
    (void)std::snprintf(reason, sizeof reason,
                        "the print command was ended by signal %d",
                        WTERMSIG(status));
  } else if (failed) {
    (void)std::snprintf(reason, sizeof reason,
                        "the print command exited with status %d",
                        WEXITSTATUS(status));
  } else {
    (void)std::snprintf(reason, sizeof reason, "the print command ended");
  }
  if (unread > 0) {
    const std::size_t n = std::strlen(reason);
    (void)std::snprintf(
        reason + n, sizeof reason - n,
        " without reading %d of the %llu bytes sent to it", unread,
        static_cast<unsigned long long>(accepted_ - command_first_byte_));
  }
  // A command that failed may not have printed what it read either.
  const std::uint64_t first =
      failed ? command_first_report_
             : (unread > 0 ? report_of(printed) : current_report());
  not_ready(reason, first, current_report());
}

std::uint64_t PrinterSink::report_of(std::uint64_t offset) const {
  const auto start =
      std::find_if(starts_.rbegin(), starts_.rend(),
                   [&](const ReportStart& s) { return s.offset <= offset; });
  if (start != starts_.rend()) return start->report;
  return starts_.empty() ? current_report() : starts_.front().report;
}

void PrinterSink::reset() {
  not_ready_ = false;
  ++reports_;
  starts_.push_back({reports_, offered_});
  // A pipe holds far fewer reports than this: older starts are not needed.
  constexpr std::size_t kStartsKept = 4096;
  if (starts_.size() > kStartsKept) starts_.pop_front();
}

void PrinterSink::close() {
  if (child_ <= 0) {
    close_descriptors();
  } else {
    // The command's input ends; what it has not read stays countable in
    // the read end the program keeps.  The screen is shown whole before
    // the wait.
    ::close(fd_);
    fd_ = -1;
    if (before_block_ != nullptr) before_block_->pass_on();
    constexpr int kQuietMs = 1000;  // before the wait is told
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; waited < kQuietMs && done == 0; waited += 10) {
      done = ::waitpid(child_, &status, WNOHANG);
      if (done == 0) ::poll(nullptr, 0, 10);
    }
    if (done == 0) {
      char line[320];
      const std::string shown = text::escaped_text(setting_);
      const int n = std::snprintf(
          line, sizeof line,
          "deckprop: waiting for the print command \"%.*s\" to end\n",
          static_cast<int>(std::min<std::size_t>(shown.size(), 200)),
          shown.data());
      notices_->write(std::string_view(line, static_cast<std::size_t>(n)));
      status = wait_for(child_);
    } else if (done < 0) {
      status = 0;
    }
    command_ended(status, /*at_write=*/false);
  }
  if (lost_reports_ > 1) {
    char line[320];
    const std::string shown = text::escaped_text(setting_);
    const int n = std::snprintf(
        line, sizeof line,
        "deckprop: printer \"%.*s\": %llu of %llu reports were not printed\n",
        static_cast<int>(std::min<std::size_t>(shown.size(), 200)),
        shown.data(), static_cast<unsigned long long>(lost_reports_),
        static_cast<unsigned long long>(current_report()));
    notices_->write(std::string_view(line, static_cast<std::size_t>(n)));
  }
}

void PrinterSink::not_ready(std::string_view reason, std::uint64_t first,
                            std::uint64_t last) {
  if (not_ready_) return;
  not_ready_ = true;
  if (last < first) last = first;
  // Each report is counted once, though a later line may name it again.
  const std::uint64_t uncounted = std::max(first, lost_through_ + 1);
  if (last >= uncounted) {
    lost_reports_ += last - uncounted + 1;
    lost_through_ = last;
  }
  char which[64];
  if (first == last) {
    (void)std::snprintf(which, sizeof which, "report %llu is",
                        static_cast<unsigned long long>(first));
  } else {
    (void)std::snprintf(which, sizeof which, "reports %llu to %llu are",
                        static_cast<unsigned long long>(first),
                        static_cast<unsigned long long>(last));
  }
  const std::string shown = text::escaped_text(setting_);
  char line[640];
  const int n = std::snprintf(
      line, sizeof line,
      "deckprop: printer \"%.*s\" is not ready: %.*s; %s not printed\n",
      static_cast<int>(std::min<std::size_t>(shown.size(), 200)), shown.data(),
      static_cast<int>(std::min<std::size_t>(reason.size(), 200)),
      reason.data(), which);
  notices_->write(std::string_view(line, static_cast<std::size_t>(n)));
}

void PrinterChannel::connect() {
  if (!unit_) {
    ByteSink* bytes = &sink_;
    if (utf8_) bytes = utf8_.get();
    unit_.emplace(*bytes, "PRN");
    if (group_ != nullptr) unit_->hold_output(held_, *group_);
  }
  sink_.reset();
  unit_->sink_reset();
}

}  // namespace runtime
