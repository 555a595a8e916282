// An output unit: one connection (the console or the printer) with its
// record buffer and its line state.
#ifndef DECKPROP_LEGACY_RUNTIME_OUTPUT_UNIT_H_
#define DECKPROP_LEGACY_RUNTIME_OUTPUT_UNIT_H_

#include <cstddef>
#include <span>
#include <string_view>

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/io_failure.h"

namespace runtime {

inline constexpr std::size_t kRecordBufferSize = 132;  // bytes, with the CC

class OutputUnit;

// A write refused while held bytes were passed on at a signal, or none.
struct WriteRefusal {
  IoCode code = IoCode::kNone;  // F6422 or F6421
  const char* unit_name = "";
};

// The units whose held output is passed on together (the program's console
// and printer): of those whose sinks are not seen apart only the last one
// written holds bytes, so that their output keeps its order.
class OutputGroup : public HeldOutput {
 public:
  OutputGroup() = default;
  OutputGroup(const OutputGroup&) = delete;
  OutputGroup& operator=(const OutputGroup&) = delete;

  // Passes on the held bytes of every unit of the group.
  void pass_on() override;
  // The same in a signal handler: throws nothing and allocates nothing; the
  // first refused write is returned.
  WriteRefusal pass_on_at_signal() noexcept;

 private:
  friend class OutputUnit;
  static constexpr std::size_t kMaxUnits = 8;  // the program has two
  OutputUnit* units_[kMaxUnits] = {};
  // Of the units whose sinks are not seen apart, the one whose held bytes
  // have not been passed on yet.
  OutputUnit* holder_ = nullptr;
};

class OutputUnit {
 public:
  // `name` is the unit's name in failure reports: "CON" or "PRN".
  OutputUnit(ByteSink& sink, const char* name) : sink_(&sink), name_(name) {}
  OutputUnit(const OutputUnit&) = delete;
  OutputUnit& operator=(const OutputUnit&) = delete;
  ~OutputUnit();

  const char* name() const { return name_; }

  // A record stands on the current line and that line has not been ended.
  bool line_open = false;
  // The last record was a prompt: the next output continues its line.
  bool line_continued = false;

  // Passes the bytes to the sink as one request, or holds them when the unit
  // holds its output.  A refused write ends the program with F6422 (no space)
  // or F6421 (access denied); other failures lose the bytes.
  void emit(std::string_view bytes);

  // From now on the unit holds its bytes in `buffer` and passes them on in
  // large requests: when the buffer is full, when another unit of the group
  // is written to (unless either unit's sink is seen apart), and whenever
  // the group is passed on (before the program waits for input, runs a
  // command, writes to standard error or ends).  The bytes and their order
  // wherever they can be seen together are those of unheld output.
  void hold_output(std::span<char> buffer, OutputGroup& group);

  // Room for n bytes at the end of the held output, to be filled and then
  // passed on by commit(n) as if emitted; nullptr when the unit does not
  // hold its output or n bytes would not fit its buffer (then emit them).
  // n must not be 0.
  char* reserve(std::size_t n) {
    // Nothing to make ready and nothing of another unit's to pass on first.
    if (sink_ready_ && n < held_.size() - held_size_ &&
        (apart_ || group_->holder_ == nullptr || group_->holder_ == this)) {
      return held_.data() + held_size_;
    }
    return reserve_with_room_made(n);
  }
  void commit(std::size_t n) {
    held_size_ += n;
    if (!apart_) group_->holder_ = this;
  }

  // Passes on the bytes this unit holds.
  void flush();

  // flush() for a signal handler: throws nothing and allocates nothing; a
  // refused write is returned, the bytes given up.
  WriteRefusal flush_at_signal() noexcept;

  // While the program ends after a failure, refused writes are only lost.
  void ignore_refusals() { refusals_ignored_ = true; }

  // The sink was reset: it is asked again before the next write.
  void sink_reset() { sink_ready_ = false; }

 private:
  // Makes the unit the holder of the next n bytes: the sink is readied, the
  // other unit's bytes are passed on, and this one's too if n would not fit.
  void make_room(std::size_t n);
  char* reserve_with_room_made(std::size_t n);
  void pass_on(std::string_view bytes);
  // Raises the failure of a refused write.
  void check(WriteStatus status);

  ByteSink* sink_;
  const char* name_;
  bool refusals_ignored_ = false;
  std::span<char> held_;
  std::size_t held_size_ = 0;
  bool flushing_ = false;
  bool apart_ = false;       // the sink is seen apart from the other units'
  bool sink_ready_ = false;  // the sink needs no asking before a write
  OutputGroup* group_ = nullptr;  // while the unit holds its output
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_OUTPUT_UNIT_H_
