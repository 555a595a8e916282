// An output unit: one connection (the console or the printer) with its
// record buffer and its line state.
#ifndef DECKPROP_DIALOGUE_OUTPUT_UNIT_H_
#define DECKPROP_DIALOGUE_OUTPUT_UNIT_H_

#include <cstddef>
#include <span>
#include <string_view>

#include "dialogue/byte_sink.h"

namespace dialogue {

inline constexpr std::size_t kRecordBufferSize = 132;  // bytes, with the CC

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
  // large requests: when the buffer is full, when another unit is written
  // to, and whenever flush_held_output() is called (before the program reads
  // its input, runs a command, writes to standard error or ends).  The bytes
  // and their order are those of unheld output.
  void hold_output(std::span<char> buffer) { held_ = buffer; }

  // Passes on the bytes this unit holds.
  void flush();

  // While the program ends after a failure, refused writes are only lost.
  void ignore_refusals() { refusals_ignored_ = true; }

 private:
  void pass_on(std::string_view bytes);
  // Raises the failure of a refused write.
  void check(WriteStatus status);

  ByteSink* sink_;
  const char* name_;
  bool refusals_ignored_ = false;
  std::span<char> held_;
  std::size_t held_size_ = 0;
  bool flushing_ = false;
};

// Passes on the held bytes of whichever unit holds some: only one unit holds
// bytes at a time, so the units' output keeps its order.
void flush_held_output();

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_OUTPUT_UNIT_H_
