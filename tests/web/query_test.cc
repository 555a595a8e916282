// The strict reading of a request's query.
#include "web/serve/query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace serve {
namespace {

// A query that must be accepted, with its decoded pairs in the order they appear.
struct Good {
  const char* query;
  std::vector<QueryParameter> pairs;
};

TEST(ReadQuery, DecodesPairs) {
  // Both + and %20 decode to a space, hex digits may be in either case, and only the first =
  // splits a pair, so a=x=y has the value x=y.
  const Good kCases[] = {
      {"", {}},
      {"t=1.2", {{"t", "1.2"}}},
      {"t=1.2&w=600", {{"t", "1.2"}, {"w", "600"}}},
      {"name=A+B%20C", {{"name", "A B C"}}},
      {"name=%E6%A8%99%e6%a8%99", {{"name", "標標"}}},
      {"name=", {{"name", ""}}},
      {"name", {{"name", ""}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},  // empty pairs skipped
      {"a=x=y", {{"a", "x=y"}}},
      {"%61=%3D", {{"a", "="}}},
  };
  for (const Good& c : kCases) {
    std::string problem;
    const auto pairs = read_query(c.query, problem);
    ASSERT_TRUE(pairs) << c.query << ": " << problem;
    // The sizes must match before the loop indexes both lists; a mismatch ends the test here.
    ASSERT_EQ(pairs->size(), c.pairs.size()) << c.query;
    for (std::size_t i = 0; i < c.pairs.size(); ++i) {
      EXPECT_EQ((*pairs)[i].name, c.pairs[i].name) << c.query;
      EXPECT_EQ((*pairs)[i].value, c.pairs[i].value) << c.query;
    }
  }
}

struct Bad {
  std::string query;
  const char* problem;
};

TEST(ReadQuery, RefusesMalformedQueries) {
  std::string many;
  // The <= makes one parameter too many: p0 to p32 is 33 against the limit of 32 that the message
  // names.
  for (std::size_t i = 0; i <= kMaxQueryParameters; ++i) {
    many += "p" + std::to_string(i) + "=1&";
  }
  // Encoding errors quote the pair as typed, but repeats are found on decoded names: %74 is t, so
  // it clashes with the earlier t.
  const Bad kCases[] = {
      {"t=1%2", "bad percent-encoding in 't=1%2'"},
      {"t=1%", "bad percent-encoding in 't=1%'"},
      {"t=%G0", "bad percent-encoding in 't=%G0'"},
      {"t=%0", "bad percent-encoding in 't=%0'"},
      {"%zz=1", "bad percent-encoding in '%zz=1'"},
      {"name=%FF", "query parameter 'name=%FF' is not UTF-8 text"},
      {"name=%C3%28", "query parameter 'name=%C3%28' is not UTF-8 text"},
      {"name=%ED%A0%80", "query parameter 'name=%ED%A0%80' is not UTF-8 text"},
      {"=1", "query parameter without a name: '=1'"},
      {"t=1&w=2&t=1", "query parameter 't' given more than once"},
      {"t=1&%74=2", "query parameter 't' given more than once"},
      {many, "more than 32 query parameters"},
  };
  for (const Bad& c : kCases) {
    std::string problem;
    EXPECT_FALSE(read_query(c.query, problem)) << c.query;
    EXPECT_EQ(problem, c.problem) << c.query;
  }
}

TEST(ReadQuery, QuotesALongPairShort) {
  std::string problem;
  EXPECT_FALSE(read_query("t=%" + std::string(100, 'x'), problem));
  // The pair is 103 bytes long; the message keeps its first 40, the 3 of t=% and 37 x's, then adds
  // the dots.
  EXPECT_EQ(problem,
            "bad percent-encoding in 't=%" + std::string(37, 'x') + "...'");
}

}  // namespace
}  // namespace serve
