// The input buffer: lines of standard input, fetched in requests of at most
// 132 bytes, from which the answer fields and the pause take their bytes.
#ifndef DECKPROP_LEGACY_RUNTIME_INPUT_BUFFER_H_
#define DECKPROP_LEGACY_RUNTIME_INPUT_BUFFER_H_

#include <cstddef>
#include <string_view>

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/io_failure.h"

namespace runtime {

inline constexpr std::size_t kInputBufferSize = 132;  // bytes a request

// What standard input is, which decides how a request is served.
enum class InputKind {
  kTerminal,  // a line-edited terminal: one request, one typed line
  kFile,      // a seekable file: the position can move back
  kStream,    // a pipe or other stream: a request gathers one line
};

// One read request on the input; for tests, an in-memory script.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes; returns the count, 0 at end of input, -1 when the
  // request is rejected.
  virtual long read(char* data, std::size_t n) = 0;
  // Moves the position back over the last n bytes read (kFile only).
  virtual void move_back(std::size_t n) = 0;
};

// read(2) on a descriptor (standard input), retried on EINTR.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  long read(char* data, std::size_t n) override;
  void move_back(std::size_t n) override;

 private:
  int fd_;
};

// The kind of input descriptor fd is.
InputKind classify_input(int fd);

class InputBuffer {
 public:
  InputBuffer(ByteSource& source, InputKind kind)
      : source_(&source), kind_(kind) {}

  InputKind kind() const { return kind_; }

  // `before` is called ahead of every read request that may wait (any but a
  // regular file's): the program passes on its held output, so that a
  // prompt is shown before the read waits.
  void call_before_reading(HeldOutput* held) { before_read_ = held; }

  // The next unread byte, fetching a line when none is left; -1 after a
  // failed fetch, whose code failure() then gives.
  int peek() {
    if (position_ < size_) [[likely]] {
      return static_cast<unsigned char>(buffer_[position_]);
    }
    return fetch_and_peek();
  }
  // The buffer still holds an unread byte (peek() would not fetch).
  bool has_unread() const { return position_ < size_; }
  // Consumes the byte peek() returned.
  void advance() { ++position_; }
  // Marks the buffer empty (the rest of a console line is discarded).
  void discard() { position_ = size_ = 0; }
  // The code of the failed fetch (F6500 or F6501).
  IoCode failure() const { return failure_; }

  // One request of at most 132 bytes, made into a line as the rules say.
  // Returns kNone or the failure code.
  IoCode fetch_line();

  // Reads one terminal line directly (the pause), at most n bytes of it kept
  // in data; the rest of a longer line is consumed.  Returns the count kept,
  // the line end included, or 0 at end of input.
  std::size_t read_terminal_line(char* data, std::size_t n);

 private:
  // peek() on an empty buffer.
  int fetch_and_peek();
  // One read of the source, the held output passed on first.
  long read_source(char* data, std::size_t n);
  // Gathers one request's bytes into buffer_; returns the count or -1.
  long request();
  // Consumes the rest of a typed line longer than a request, so that it
  // still counts as one answer.
  void drain_terminal_line();

  ByteSource* source_;
  InputKind kind_;
  char buffer_[kInputBufferSize + 1] = {};  // + the appended LF
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  // 1Ah/00h bytes dropped from the end of a stream request, met again by
  // the next request as a file's moved-back position would meet them.
  char held_back_[kInputBufferSize] = {};
  std::size_t held_back_size_ = 0;
  IoCode failure_ = IoCode::kNone;
  HeldOutput* before_read_ = nullptr;
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_INPUT_BUFFER_H_
