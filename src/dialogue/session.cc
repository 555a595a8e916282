/*
 * Picks where a report goes: a printer request falls back to the console while no printer is
 * connected.
 */
#include "dialogue/session.h"

namespace dialogue {

OutputUnit& output_unit(Session& session, ReportUnit unit) {
  if (unit == kPrinterUnit && session.printer.connected()) {
    return session.printer.unit();
  }
  return session.console;
}

void connect_printer(Session& session) { session.printer.connect(); }

}  // namespace dialogue
