// The span check of a table's rows: --slab for every row, a row's slab and
// span columns over it, the check's columns beside the figures (the same
// check the core makes of the row's deck), and the rows refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/span_check.h"
#include "core/steel_profiles.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "csv_records.h"
#include "table/table_command.h"
#include "table/table_input.h"
#include "text/shortest_float.h"

namespace table {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(const std::string& table,
            std::optional<core::SpanCheckInputs> check,
            OutputFormat format = OutputFormat::kCsv) {
  TableOptions options;
  options.check = check;
  options.format = format;
  Outcome r{0, "", ""};
  TableStreams streams;
  streams.read = read_from(table);
  streams.write_out = [&](std::string_view bytes) {
    r.out += bytes;
    return true;
  };
  streams.write_err = [&](std::string_view bytes) { r.err += bytes; };
  r.status = run_table(options, streams);
  return r;
}

std::size_t column(const std::vector<std::string>& header,
                   std::string_view name) {
  const auto it = std::find(header.begin(), header.end(), name);
  EXPECT_NE(it, header.end()) << name;
  return static_cast<std::size_t>(it - header.begin());
}

// The core's check of the steel deck t 1.2, H 50 (the table's rows).
core::SpanCheckResult core_check(float slab, std::optional<float> span) {
  core::DeckProfile p = core_test::worked_profile("DECK");
  p.H = 50;
  core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  core::find_top_fibre_moduli(p, f);
  core::SpanCheckInputs in;
  in.slab_mm = slab;
  in.span_mm = span;
  return core::check_span(core::span_section(p, f).section, in);
}

TEST(TableCheckTest, RowsAreCheckedWithTheirSlabAndSpan) {
  const std::string table =
      "family,t,W,H,B0,B1,B2,F0,D,slab,span\n"
      "steel,1.2,600,50,200,118,58,20,25,,\n"          // --slab's 100
      "steel,1.2,600,50,200,118,58,20,25,80,\n"        // its own slab
      "steel,1.2,600,50,200,118,58,20,25,８０,2500\n"  // full-width, a span
      "steel,1.2,600,50,200,118,58,20,25,-5,\n"        // refused
      "steel,1.2,600,50,200,118,58,20,25,80,0\n";      // refused
  core::SpanCheckInputs given;
  given.slab_mm = 100;
  const Outcome r = run(table, given);
  EXPECT_EQ(r.status, 1);
  const auto rows = csv_records(r.out.substr(3));  // the byte-order mark
  ASSERT_EQ(rows.size(), 6u);
  const std::vector<std::string>& h = rows[0];
  const std::size_t slab = column(h, "slab_mm");
  const std::size_t longest = column(h, "longest_span_mm");
  const std::size_t verdict = column(h, "verdict");
  const std::size_t total = column(h, "total_N_m2");
  struct Want {
    float slab;
    std::optional<float> span;
  };
  const Want wants[] = {{100, {}}, {80, {}}, {80, 2500.0f}};
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    const std::vector<std::string>& row = rows[i + 1];
    const core::SpanCheckResult c = core_check(wants[i].slab, wants[i].span);
    EXPECT_EQ(row[slab], text::shortest_text(wants[i].slab)) << i;
    EXPECT_EQ(row[total], text::shortest_text(c.total_N_m2)) << i;
    EXPECT_EQ(row[longest], text::shortest_text(c.longest_span_mm)) << i;
    EXPECT_EQ(row[verdict], c.ok ? "OK" : "NG") << i;
  }
  EXPECT_EQ(rows[3][column(h, "span_mm")], "2500");
  // The refused rows: an error naming the column, no check.
  for (const std::size_t i : {4u, 5u}) {
    EXPECT_EQ(rows[i][verdict], "") << i;
    EXPECT_NE(rows[i][column(h, "error")].find(i == 4 ? "column slab: '-5'"
                                                      : "column span: '0'"),
              std::string::npos)
        << rows[i][column(h, "error")];
  }
}

TEST(TableCheckTest, WithoutSlabNoCheckAndWithoutAnySlabRefused) {
  const std::string plain =
      "family,t,W,H,B0,B1,B2,F0,D\n"
      "steel,1.2,600,50,200,118,58,20,25\n";
  const Outcome unchecked = run(plain, std::nullopt);
  EXPECT_EQ(unchecked.status, 0);
  EXPECT_EQ(unchecked.out.find("verdict"), std::string::npos);
  // Check options without a slab anywhere.
  const Outcome refused = run(plain, core::SpanCheckInputs{});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("needs --slab"), std::string::npos);
  // A slab column alone checks with the defaults, in JSON Lines too.
  const Outcome json =
      run("family,t,W,H,B0,B1,B2,F0,D,slab(mm)\n"
          "steel,1.2,600,50,200,118,58,20,25,80\n",
          std::nullopt, OutputFormat::kJson);
  EXPECT_EQ(json.status, 0) << json.err;
  const core::SpanCheckResult c = core_check(80, std::nullopt);
  EXPECT_NE(json.out.find(",\"check\":{\"inputs\":{\"slab_mm\":80,"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"longest_span_mm\":" +
                          text::shortest_text(c.longest_span_mm)),
            std::string::npos);
  EXPECT_TRUE(json.out.ends_with("]}}\n")) << json.out;
}

// A checked table's own output reads back as a table (every one of its
// columns in its header), and its rows are the same decks; a checked table
// is never written to a workbook, which would leave the check out.
TEST(TableCheckTest, ItsOwnOutputReadsBackAndNoWorkbookDropsIt) {
  const std::string table =
      "family,t,W,H,B0,B1,B2,F0,D\n"
      "steel,1.2,600,50,200,118,58,20,25\n";
  core::SpanCheckInputs given;
  given.slab_mm = 80;
  const Outcome first = run(table, given);
  ASSERT_EQ(first.status, 0) << first.err;
  const Outcome again = run(first.out, given);
  EXPECT_EQ(again.status, 0) << again.err;
  const auto a = csv_records(first.out.substr(3));
  const auto b = csv_records(again.out.substr(3));
  ASSERT_EQ(b.size(), 2u);
  const std::size_t longest = column(b[0], "longest_span_mm");
  EXPECT_EQ(b[1][longest], a[1][column(a[0], "longest_span_mm")]);
  EXPECT_EQ(b[1][longest],
            text::shortest_text(core_check(80, std::nullopt).longest_span_mm));
  for (const std::optional<core::SpanCheckInputs>& check :
       {std::optional<core::SpanCheckInputs>(given),
        std::optional<core::SpanCheckInputs>()}) {
    const Outcome cells = run(check ? table
                                    : "family,t,W,H,B0,B1,B2,F0,D,slab\n"
                                      "steel,1.2,600,50,200,118,58,20,25,80\n",
                              check, OutputFormat::kCells);
    EXPECT_EQ(cells.status, 2);
    EXPECT_NE(cells.err.find("holds no span check"), std::string::npos)
        << cells.err;
  }
}

}  // namespace
}  // namespace table
