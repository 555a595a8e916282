// An output unit: one connection (the console or the printer) with its
// record buffer and its line state.
#ifndef DECKPROP_DIALOGUE_OUTPUT_UNIT_H_
#define DECKPROP_DIALOGUE_OUTPUT_UNIT_H_

#include <cstddef>
#include <string_view>

#include "dialogue/byte_sink.h"

namespace dialogue {

inline constexpr std::size_t kRecordBufferSize = 132;  // bytes, with the CC

class OutputUnit {
 public:
  // `name` is the unit's name in failure reports: "CON" or "PRN".
  OutputUnit(ByteSink& sink, const char* name) : sink_(&sink), name_(name) {}

  const char* name() const { return name_; }

  // A record stands on the current line and that line has not been ended.
  bool line_open = false;
  // The last record was a prompt: the next output continues its line.
  bool line_continued = false;

  // Writes the bytes in one request.  A refused write ends the program with
  // F6422 (no space) or F6421 (access denied); other failures lose the bytes.
  void emit(std::string_view bytes);

  // While the program ends after a failure, refused writes are only lost.
  void ignore_refusals() { refusals_ignored_ = true; }

 private:
  ByteSink* sink_;
  const char* name_;
  bool refusals_ignored_ = false;
};

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_OUTPUT_UNIT_H_
