// A file held in the program reads back as its bytes, whatever they are:
// a NUL, a quote or backslash, bytes beyond ASCII, no byte at all.
#include "web/embedded_files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace embedded_files {
namespace {

TEST(EmbeddedFiles, ReadBackAsTheirBytes) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  const struct {
    const char* file;
    std::string_view held;
    std::string expected;
  } kCases[] = {
      // 256 bytes: whole lines of the generated source, a NUL first, the
      // last byte no newline.
      {"all_bytes.bin", all_bytes(), every_byte},
      {"empty.txt", empty(), ""},
      // Neither escapes nor trigraphs are read in the file's text.
      {"text.txt", text(),
       "A \"quoted\" back\\slash, ?\?/ and \\x41, \u677f\u539a t(mm).\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(std::string(c.held), c.expected) << c.file;
  }
}

}  // namespace
}  // namespace embedded_files
