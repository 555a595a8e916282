// Where an output unit's bytes go: a file descriptor, or memory in tests.
#ifndef DECKPROP_LEGACY_RUNTIME_BYTE_SINK_H_
#define DECKPROP_LEGACY_RUNTIME_BYTE_SINK_H_

#include <string>
#include <string_view>

namespace runtime {

// How a write ended, as the record writer must tell them apart.
enum class WriteStatus {
  kWritten,       // every byte accepted
  kNoSpace,       // nothing could be written (ENOSPC, EDQUOT, EFBIG): F6422
  kAccessDenied,  // refused (EACCES, EPERM, EROFS): F6421
  kLost,          // any other failure: bytes lost
};

// The status a failed write(2) with this errno stands for.
WriteStatus classify_write_errno(int error_number);

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Passes the bytes on in one request.
  virtual WriteStatus write(std::string_view bytes) = 0;
  // Called as bytes are produced for the sink, before they are held: a sink
  // opened on first use opens here, so that an open refused is reported
  // where the first byte was written.  Returns kWritten or the refusal.
  virtual WriteStatus prepare_write() { return WriteStatus::kWritten; }
  // The bytes reach a destination of their own (a regular file no other
  // sink writes), where nobody sees them in order with another sink's.
  virtual bool seen_apart() const { return false; }
  // prepare_write() has nothing left to do, and until the sink is reset
  // (a printer's next report) it stays so and seen_apart() keeps its answer:
  // the sink needs no asking before each write.
  virtual bool prepared() const { return true; }
};

// Output that is held back and passed on in large requests; it is passed
// on before the program may wait (a read, a command, a blocking open) and
// before anything is written where it would be seen out of turn.
class HeldOutput {
 public:
  virtual ~HeldOutput() = default;
  // Passes on every byte held.
  virtual void pass_on() = 0;
};

// Passes on the held output ahead of every write to the target: the
// standard error sink does, so that a failure report follows everything
// written before it.
class FlushFirstSink : public ByteSink {
 public:
  FlushFirstSink(ByteSink& target, HeldOutput& held)
      : target_(&target), held_(&held) {}
  WriteStatus write(std::string_view bytes) override {
    held_->pass_on();
    return target_->write(bytes);
  }

 private:
  ByteSink* target_;
  HeldOutput* held_;
};

// One write(2) per request on a descriptor the sink does not own.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  WriteStatus write(std::string_view bytes) override;

 private:
  int fd_;
};

// Collects the bytes; for tests.
class StringSink : public ByteSink {
 public:
  WriteStatus write(std::string_view bytes) override {
    bytes_.append(bytes);
    return WriteStatus::kWritten;
  }
  const std::string& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_BYTE_SINK_H_
