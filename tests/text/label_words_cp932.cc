// Compiled with -fexec-charset=CP932, as the legacy program's sources are.
#include "text/label_words.h"

namespace text_test {
namespace {

constexpr Word kWords[] = DECKPROP_TEST_WORDS;

}  // namespace

std::span<const Word> cp932_words() { return kWords; }

}  // namespace text_test
