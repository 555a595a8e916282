#include "legacy/runtime/input_buffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace runtime {
namespace {

constexpr char kCtrlZ = 0x1A;  // the DOS end-of-file byte

bool is_end_byte(char c) { return c == kCtrlZ || c == '\0'; }

}  // namespace

long FdSource::read(char* data, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd_, data, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

void FdSource::move_back(std::size_t n) {
  ::lseek(fd_, -static_cast<off_t>(n), SEEK_CUR);
}

InputKind classify_input(int fd) {
  if (::isatty(fd)) return InputKind::kTerminal;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return InputKind::kFile;
  return InputKind::kStream;
}

long InputBuffer::read_source(char* data, std::size_t n) {
  if (before_read_ != nullptr && kind_ != InputKind::kFile) {
    before_read_->pass_on();
  }
  return source_->read(data, n);
}

long InputBuffer::request() {
  if (kind_ != InputKind::kStream) {
    const long got = read_source(buffer_, kInputBufferSize);
    if (kind_ == InputKind::kTerminal &&
        got == static_cast<long>(kInputBufferSize) &&
        buffer_[kInputBufferSize - 1] != '\n') {
      drain_terminal_line();
    }
    return got;
  }
  // A stream delivers a line in as many pieces as its writer made; gather
  // them, so that a line stays one line and a request never waits for more
  // than the line being answered.
  std::size_t size = held_back_size_;
  std::copy_n(held_back_, held_back_size_, buffer_);
  held_back_size_ = 0;
  while (size < kInputBufferSize && (size == 0 || buffer_[size - 1] != '\n')) {
    const long got = read_source(buffer_ + size, kInputBufferSize - size);
    if (got < 0) return -1;
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  return static_cast<long>(size);
}

IoCode InputBuffer::fetch_line() {
  position_ = size_ = 0;
  const long got = request();
  if (got < 0) return IoCode::F6500;
  std::size_t size = static_cast<std::size_t>(got);

  // Trailing 1Ah and 00h bytes are dropped; a file's position moves back
  // over them and a stream keeps them, so the next request meets them again.
  std::size_t kept = size;
  while (kept > 0 && is_end_byte(buffer_[kept - 1])) --kept;
  if (kept < size) {
    if (kind_ == InputKind::kFile) source_->move_back(size - kept);
    if (kind_ == InputKind::kStream) {
      held_back_size_ = size - kept;
      std::copy_n(buffer_ + kept, held_back_size_, held_back_);
    }
  }
  if (kept == 0) return IoCode::F6501;
  if (kept < kInputBufferSize || kind_ == InputKind::kTerminal) {
    if (buffer_[kept - 1] != '\n') buffer_[kept++] = '\n';
  }
  // A line that ends with Ctrl-Z just before its line end ends the input:
  // the line end of a file is CR LF, a terminal's a single LF, and a Ctrl-Z
  // anywhere else in a typed line is one of its bytes.
  if (kind_ == InputKind::kTerminal) {
    if (kept >= 2 && buffer_[kept - 2] == kCtrlZ) return IoCode::F6501;
  } else if (kept > 2 && buffer_[kept - 3] == kCtrlZ) {
    return IoCode::F6501;
  }
  size_ = kept;
  return IoCode::kNone;
}

void InputBuffer::drain_terminal_line() {
  char rest[kInputBufferSize];
  long got = 0;
  do {
    got = read_source(rest, sizeof rest);
  } while (got > 0 && rest[got - 1] != '\n');
}

int InputBuffer::fetch_and_peek() {
  failure_ = fetch_line();
  if (failure_ != IoCode::kNone) return -1;
  return static_cast<unsigned char>(buffer_[position_]);
}

std::size_t InputBuffer::read_terminal_line(char* data, std::size_t n) {
  const long got = read_source(data, n);
  if (got <= 0) return 0;
  const std::size_t size = static_cast<std::size_t>(got);
  if (size == n && data[size - 1] != '\n') {
    drain_terminal_line();
  }
  return size;
}

}  // namespace runtime
