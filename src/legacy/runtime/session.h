// The program's connections: the console unit, the printer channel, the
// keyboard input and standard error.
#ifndef DECKPROP_LEGACY_RUNTIME_SESSION_H_
#define DECKPROP_LEGACY_RUNTIME_SESSION_H_

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/input_buffer.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/printer_channel.h"

namespace runtime {

// The unit numbers a report can be written to.
using ReportUnit = int;
inline constexpr ReportUnit kScreenUnit = 0;
inline constexpr ReportUnit kPrinterUnit = 6;

struct Session {
  OutputUnit& console;
  PrinterChannel& printer;
  InputBuffer& input;
  ByteSink& error;
  // Standard input and standard output are both terminals: one console
  // serves keyboard and screen, and keyboard reads act on its line state.
  bool keyboard_is_console = false;
  // The output the units hold, passed on before a pause command runs.
  HeldOutput* held_output = nullptr;
};

// Unit 0 is the console; unit 6 is the printer once connected, the console
// before.
OutputUnit& output_unit(Session& session, ReportUnit unit);

// Connects unit 6 to the printer (nothing changes if it already is).
void connect_printer(Session& session);

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_SESSION_H_
