// The printer channel: unit 6 on the byte sink that stands for the printer.
//
// The sink is named by DECKPROP_PRINTER: a path (a file or a device, opened
// for appending and created if missing) or "|command" (run by /bin/sh -c,
// the bytes on its standard input).  Unset, it is "|lp".  The sink is opened
// when the printer unit first writes.  A printer file that is standard
// output's or standard error's file is written through that descriptor, so
// that both streams stay whole and in the order they were written.
#ifndef DECKPROP_LEGACY_RUNTIME_PRINTER_CHANNEL_H_
#define DECKPROP_LEGACY_RUNTIME_PRINTER_CHANNEL_H_

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/encoding.h"
#include "legacy/runtime/output_unit.h"

namespace runtime {

inline constexpr std::string_view kDefaultPrinter = "|lp";

// The printer sink.  A sink that cannot be opened or fed is a printer that
// is not ready: one line on the notice sink naming the reports not printed,
// and the bytes are lost until the next report (reset()) tries again.  A
// print command that ends without reading every byte sent to it, however
// late, is such a printer too: the program keeps the read end of the
// command's pipe and asks it how many bytes are left once the command has
// ended.  When more than one report was lost, close() says how many.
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
  // Closes the sink; for a command, closes its input and waits for it,
  // saying so after a second.
  void close();
  // `held` is passed on ahead of an open that may wait (a device or a FIFO)
  // and of the wait for the print command at the end: the screen output
  // the program holds.
  void call_before_blocking(HeldOutput* held) { before_block_ = held; }

  // Reports begun, and of them those not printed (wholly or at all).
  std::uint64_t reports() const { return reports_; }
  std::uint64_t reports_lost() const { return lost_reports_; }

 private:
  bool is_command() const { return !setting_.empty() && setting_[0] == '|'; }
  // Opens the sink; returns kWritten, or the status of a refused open.
  WriteStatus open();
  WriteStatus open_file();
  WriteStatus open_command();
  // Writes all of `bytes` into the command's pipe, waiting while it is
  // full; kLost once the command has ended.
  WriteStatus write_to_command(std::string_view bytes);
  // The command has ended with `status`: what it left unread in its pipe,
  // and everything offered since, is lost.  `at_write`: the bytes being
  // written have nowhere to go even when it read everything.
  void command_ended(int status, bool at_write);
  // The report the byte at `offset` (of all offered) belongs to.
  std::uint64_t report_of(std::uint64_t offset) const;
  std::uint64_t current_report() const { return reports_ > 0 ? reports_ : 1; }
  // Reports first to last are lost: the not-ready line, once per report.
  void not_ready(std::string_view reason, std::uint64_t first,
                 std::uint64_t last);
  void not_ready(std::string_view reason) {
    not_ready(reason, current_report(), current_report());
  }
  void close_descriptors();

  std::string setting_;
  ByteSink* notices_;
  int fd_ = -1;
  int read_end_ = -1;  // the command's pipe, kept to count what is unread
  pid_t child_ = -1;
  bool not_ready_ = false;
  bool apart_ = false;
  HeldOutput* before_block_ = nullptr;

  std::uint64_t reports_ = 0;   // reports begun
  std::uint64_t offered_ = 0;   // bytes given to write(), in all
  std::uint64_t accepted_ = 0;  // where the bytes the sink took end, of those
  std::uint64_t lost_reports_ = 0;          // reports not printed
  std::uint64_t lost_through_ = 0;          // the last of them
  std::uint64_t command_first_report_ = 1;  // the first the command got
  std::uint64_t command_first_byte_ = 0;    // and its first byte
  // Where the latest reports begin, as far back as a pipe can hold bytes.
  struct ReportStart {
    std::uint64_t report;
    std::uint64_t offset;
  };
  std::deque<ReportStart> starts_;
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
  // sink found not ready is tried again at its next write, and a new
  // report is counted.
  void connect();
  bool connected() const { return unit_.has_value(); }
  // The printer unit, once connected, holds its output in `buffer`.
  void hold_output(std::span<char> buffer, OutputGroup& group) {
    held_ = buffer;
    group_ = &group;
  }
  OutputUnit& unit() { return *unit_; }
  PrinterSink& sink() { return sink_; }

 private:
  PrinterSink sink_;
  std::unique_ptr<Utf8Sink> utf8_;
  std::optional<OutputUnit> unit_;
  std::span<char> held_;
  OutputGroup* group_ = nullptr;
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_PRINTER_CHANNEL_H_
