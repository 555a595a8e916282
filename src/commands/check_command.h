// deckprop check: the span check of one deck as formwork (the loads of
// wet concrete, moments, stresses at both fibres, deflection, the verdict
// and the longest span), or a span table of slabs and support conditions.
#ifndef DECKPROP_COMMANDS_CHECK_COMMAND_H_
#define DECKPROP_COMMANDS_CHECK_COMMAND_H_

namespace commands {

// Runs `deckprop check ...` (argv[0] is "check"): 0 done, 1 the deck or
// the check faulted (its code on standard error), 2 a usage error.
int run_check_command(int argc, const char* const* argv);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_CHECK_COMMAND_H_
