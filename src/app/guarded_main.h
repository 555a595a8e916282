// The end of a program on what none of its commands expects.
#ifndef DECKPROP_APP_GUARDED_MAIN_H_
#define DECKPROP_APP_GUARDED_MAIN_H_

#include <cstdio>
#include <exception>

namespace app {

// run(argc, argv); what it throws and no command expects (no code page 932
// converter in the C library, no memory left) ends the program with its
// words and status 2, not an abort.
inline int run_guarded(int (*run)(int, char**), int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    (void)std::fprintf(stderr, "deckprop: %s\n", e.what());
    return 2;
  }
}

}  // namespace app

#endif  // DECKPROP_APP_GUARDED_MAIN_H_
