// The printer channel: unit 6 on the byte sink that stands for the printer.
//
// The sink is named by DECKPROP_PRINTER: a path (a file or a device, opened
// for appending and created if missing) or "|command" (run by /bin/sh -c,
// the bytes on its standard input).  Unset, it is "|lp".  The sink is opened
// when the printer unit first writes.
#ifndef DECKPROP_DIALOGUE_PRINTER_CHANNEL_H_
#define DECKPROP_DIALOGUE_PRINTER_CHANNEL_H_

#include <sys/types.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/byte_sink.h"
#include "dialogue/encoding.h"
#include "dialogue/output_unit.h"

namespace dialogue {

inline constexpr std::string_view kDefaultPrinter = "|lp";

// The printer sink.  A sink that cannot be opened or fed is a printer that
// is not ready: one line on the notice sink, and the bytes are lost until
// the next report (reset()) tries again.
class PrinterSink : public ByteSink {
 public:
  // `setting` is DECKPROP_PRINTER's value; `notices` gets the not-ready line.
  PrinterSink(std::string setting, ByteSink& notices)
      : setting_(std::move(setting)), notices_(&notices) {}
  ~PrinterSink() override;

  WriteStatus write(std::string_view bytes) override;
  // Opens the sink if it is not open yet.
  WriteStatus prepare_write() override;
  // A printer file other than standard output's.
  bool seen_apart() const override { return apart_; }
  // Open, or found not ready: either lasts until reset() or close().
  bool prepared() const override { return not_ready_ || fd_ >= 0; }
  // A new report begins: a sink found not ready is tried again.
  void reset();
  // Closes the sink; for a command, closes its input and waits for it.
  void close();

 private:
  bool is_command() const { return !setting_.empty() && setting_[0] == '|'; }
  // Opens the sink; returns kWritten, or the status of a refused open.
  WriteStatus open();
  void not_ready(std::string_view reason);
  void collect_command(bool report);

  std::string setting_;
  ByteSink* notices_;
  int fd_ = -1;
  pid_t child_ = -1;
  bool not_ready_ = false;
  bool apart_ = false;
};

// Unit 6 and its printer.
class PrinterChannel {
 public:
  // With Encoding::kUtf8 the report reaches the sink as UTF-8.
  PrinterChannel(std::string setting, ByteSink& notices,
                 Encoding encoding = Encoding::kSjis)
      : sink_(std::move(setting), notices) {
    if (encoding == Encoding::kUtf8) {
      utf8_ = std::make_unique<Utf8Sink>(sink_, /*home_on_clear=*/false);
    }
  }

  // Connects unit 6 to the printer; once connected, nothing changes but a
  // sink found not ready is tried again at its next write.
  void connect();
  bool connected() const { return unit_.has_value(); }
  // The printer unit, once connected, holds its output in `buffer`.
  void hold_output(std::span<char> buffer) { held_ = buffer; }
  OutputUnit& unit() { return *unit_; }
  PrinterSink& sink() { return sink_; }

 private:
  PrinterSink sink_;
  std::unique_ptr<Utf8Sink> utf8_;
  std::optional<OutputUnit> unit_;
  std::span<char> held_;
};

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_PRINTER_CHANNEL_H_
