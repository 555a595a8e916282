// A thickness sweep: each row of a sweep is computed with the thickness
// it names, or is an error row; never with the thickness of another row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_command.h"

namespace table {
namespace {

// The records of a CSV text (quoted fields, doubled quotes, CR LF ends).
std::vector<std::vector<std::string>> records(std::string_view text) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
    } else if (c == '\n') {
      record.push_back(field);
      out.push_back(record);
      record.clear();
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  return out;
}

std::size_t column(const std::vector<std::string>& header,
                   std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

struct Outcome {
  int status;
  std::string out;
  std::string refused;  // why the sweep itself was refused, or ""
};

Outcome run(const std::string& table, const std::string& sweep) {
  std::string error;
  TableOptions options;
  options.thickness = read_sweep(sweep, error);
  if (!options.thickness) return {2, "", error};
  std::size_t at = 0;
  Outcome r{0, "", ""};
  TableStreams streams;
  streams.read = [&](char* buffer, std::size_t n) -> long {
    const std::size_t k = std::min(n, table.size() - at);
    std::memcpy(buffer, table.data() + at, k);
    at += k;
    return static_cast<long>(k);
  };
  streams.write_out = [&](std::string_view bytes) {
    r.out += bytes;
    return true;
  };
  streams.write_err = [](std::string_view) {};
  r.status = run_table(options, streams);
  return r;
}

TEST(TableSweepTest, EachRowIsComputedWithTheThicknessItNames) {
  const std::string table =
      "family,W,H,B0,B1,B2,F0,D\n"
      "steel,600,75,200,118,58,20,25\n";
  struct Case {
    const char* sweep;
    std::vector<const char*> thicknesses;  // as the sweep names them
  };
  // The sweeps' thicknesses are decimals of up to nine digits each side,
  // so a thickness can be longer than a typed dimension's ten bytes.
  const Case cases[] = {
      {"9.12345678:10.12345678:1", {"9.12345678", "10.12345678"}},
      {"0.8:0.800000002:0.000000001",
       {"0.800000000", "0.800000001", "0.800000002"}},
      {"1.2:1.4:0.1", {"1.2", "1.3", "1.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep);
    const Outcome r = run(table, c.sweep);
    if (!r.refused.empty()) {
      // Or the sweep is refused, naming a thickness the dialogue's field
      // cannot hold.
      EXPECT_NE(r.refused.find("runs past the dimension's field"),
                std::string::npos)
          << r.refused;
      EXPECT_GT(std::strlen(c.thicknesses.back()), 10U);
      continue;
    }
    const auto rows = records(r.out);
    ASSERT_EQ(rows.size(), c.thicknesses.size() + 1) << r.out;
    const std::size_t t = column(rows[0], "t_mm");
    const std::size_t code = column(rows[0], "error_code");
    const std::size_t message = column(rows[0], "error");
    bool failed = false;
    for (std::size_t i = 0; i < c.thicknesses.size(); ++i) {
      const std::vector<std::string>& row = rows[i + 1];
      const float named = std::strtof(c.thicknesses[i], nullptr);
      if (!row[code].empty()) {
        failed = true;
        // An error row names what is wrong with the thickness it names.
        if (named > 0) {
          EXPECT_EQ(row[message].find("t must be more than 0"),
                    std::string::npos)
              << "row " << i << " named " << c.thicknesses[i] << ": "
              << row[message];
        }
        continue;
      }
      // A computed row: its thickness is the one its sweep names.
      EXPECT_EQ(std::strtof(row[t].c_str(), nullptr), named)
          << "row " << i << " named " << c.thicknesses[i] << " shows t "
          << row[t];
    }
    EXPECT_EQ(r.status, failed ? 1 : 0);
  }
}

}  // namespace
}  // namespace table
