// Compile-time checks of the byte lengths of the program's texts.
//
// The texts are written in the sources as UTF-8 and compiled to code page
// 932 bytes (GCC's -fexec-charset=CP932), whose lengths the layouts rely on.
// The static analysers run on clang, which has UTF-8 literals only: there
// the lengths differ, and the checks stand aside.
#ifndef DECKPROP_LEGACY_RUNTIME_TEXT_CHECKS_H_
#define DECKPROP_LEGACY_RUNTIME_TEXT_CHECKS_H_

#include <cstddef>

#include "legacy/runtime/record_writer.h"

#if defined(__clang__)
#define TEXT_BYTES_ASSERT(...) static_assert(true)
#else
#define TEXT_BYTES_ASSERT(...) static_assert(__VA_ARGS__)
#endif

namespace runtime {

// Every line of a box layout (records of carriage control, 1X, line and
// record break) is `bytes` long.
template <std::size_t N>
constexpr bool box_lines_are(const Element (&layout)[N], std::size_t bytes) {
  for (std::size_t i = 2; i < N; i += 4) {
    if (layout[i].text.size() != bytes) return false;
  }
  return true;
}

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_TEXT_CHECKS_H_
