/*
 * Resolves a report's unit number on each call; everything except a connected printer yields the
 * console.
 */
#include "legacy/runtime/session.h"

namespace runtime {

OutputUnit& output_unit(Session& session, ReportUnit unit) {
  if (unit == kPrinterUnit && session.printer.connected()) {
    return session.printer.unit();
  }
  return session.console;
}

void connect_printer(Session& session) { session.printer.connect(); }

}  // namespace runtime
