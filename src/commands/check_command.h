// deckprop check: the span check of one deck as formwork (the loads of
// wet concrete, moments, stresses at both fibres, deflection, the verdict
// and the longest span), or a span table of slabs and support conditions.
#ifndef DECKPROP_COMMANDS_CHECK_COMMAND_H_
#define DECKPROP_COMMANDS_CHECK_COMMAND_H_

#include <optional>
#include <string>

#include "core/span_check.h"
#include "deck_io/check_inputs.h"

namespace CLI {
class App;
}  // namespace CLI

namespace commands {

// Adds the span check's options (--slab, --span, --supports, ...) to app,
// storing their texts into `texts`, which must outlive the parse;
// `span_table`: the help shows a slab sweep and a list of supports.
void add_check_options(CLI::App& app, deck_io::CheckTexts& texts,
                       bool span_table = false);

// The check of a table's rows from the options given: none when none is
// given, else the inputs (slab_mm 0 without --slab: the rows give it), or
// the usage error's words naming the option.
std::optional<std::string> read_table_check(
    const deck_io::CheckTexts& texts,
    std::optional<core::SpanCheckInputs>& check);

// Runs `deckprop check ...` (argv[0] is "check"): 0 done, 1 the deck or
// the check faulted (its code on standard error), 2 a usage error.
int run_check_command(int argc, const char* const* argv);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_CHECK_COMMAND_H_
