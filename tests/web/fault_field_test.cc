// A faulting profile's answer names the input the page shows the fault
// by: never an input whose value is a deck's own (a groove width or a
// working width of 0, which a deck may have).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "web/serve/api.h"

namespace serve {
namespace {

std::string header(const Answer& a, std::string_view name) {
  for (const auto& [n, v] : a.headers) {
    if (n == name) return v;
  }
  return "";
}

std::string with(std::string q, std::string_view from, std::string_view to) {
  q.replace(q.find(from), from.size(), to);
  return q;
}

TEST(FaultField, AFaultIsNotShownByAnInputOfZeroThatADeckMayHave) {
  const std::string deck =
      "family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25";
  struct Case {
    std::string_view zero_from, zero_to;    // an input set to 0
    std::string_view fault_from, fault_to;  // what makes the deck fault
    const char* zero_field;
  };
  const Case cases[] = {
      {"b1=118", "b1=0", "w=600", "w=3E38", "b1"},
      {"w=600", "w=0", "t=1.2", "t=1E-45", "w"},
      {"f0=20", "f0=0", "w=600", "w=3E38", "f0"},
  };
  for (const Case& c : cases) {
    const std::string zero = with(deck, c.zero_from, c.zero_to);
    SCOPED_TRACE(zero);
    // The input of 0 is a deck's own: that deck is computed.
    ASSERT_EQ(answer({"GET", "/api/calc?" + zero, ""}).status, 200);
    // The fault comes from elsewhere, and is not shown by it.
    const Answer a = answer(
        {"GET", "/api/calc?" + with(zero, c.fault_from, c.fault_to), ""});
    ASSERT_EQ(a.status, 422) << a.body;
    EXPECT_NE(header(a, "Deckprop-Field"), c.zero_field);
  }
}

}  // namespace
}  // namespace serve
