#include "text/ascii_case.h"

#include <gtest/gtest.h>

namespace text {
namespace {

struct Case {
  const char* a;
  const char* b;
  bool equal;
};

// Only the ASCII letters' case is ignored: not other bytes, nor lengths.
TEST(AsciiCaseTest, EqualIgnoringCase) {
  const Case cases[] = {
      {"steel", "steel", true},   {"STEEL", "steel", true},
      {"Coated", "cOATED", true}, {"UTF-8", "utf-8", true},
      {"B0", "b0", true},         {"", "", true},
      {"steel", "steels", false}, {"steel", "stee", false},
      {"utf8", "utf-8", false},   {"@", "`", false},  // 0x40, 0x60
      {"[", "{", false},          {"\xC3\x89", "\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(equal_ignoring_case(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace text
