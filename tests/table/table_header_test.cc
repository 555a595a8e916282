// A table's header: its columns name the deck's inputs, whose dimensions
// are millimetres.  A column whose name gives another unit must not be
// read as the input in millimetres.
#include "table/table_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "table/table_command.h"
#include "table/table_input.h"

namespace table {
namespace {

using deck_io::Input;

TEST(ColumnInputTest, MillimetreSpellingsNameTheirInputs) {
  EXPECT_EQ(column_input("t(mm)"), Input::kT);
  EXPECT_EQ(column_input("W [mm]"), Input::kW);
  EXPECT_EQ(column_input("B0_mm"), Input::kB0);
  EXPECT_EQ(column_input("H mm"), Input::kH);
}

TEST(ColumnInputTest, AColumnInAnotherUnitIsNotAnInputInMillimetres) {
  const char* const names[] = {
      "t (cm)", "W [in]", "H(m)", "B0 (inch)", "B1（ｃｍ）", "D [ft]",
  };
  for (const char* name : names) {
    EXPECT_FALSE(column_input(name).has_value()) << name;
  }
}

// The whole table: a deck given in centimetres is either refused or read
// in centimetres; read as millimetres it would be a deck a tenth its size.
TEST(ColumnInputTest, ATableInCentimetresIsNotComputedAsMillimetres) {
  const std::string table =
      "family,t (cm),W (cm),H (cm),B0 (cm),B1 (cm),B2 (cm),F0 (cm),D (cm)\n"
      "steel,0.12,60,7.5,20,11.8,5.8,2,2.5\n";
  std::string out;
  TableStreams streams;
  streams.read = read_from(table);
  streams.write_out = [&](std::string_view bytes) {
    out += bytes;
    return true;
  };
  streams.write_err = [](std::string_view) {};
  const int status = run_table(TableOptions{}, streams);
  // The header names no input in millimetres: the table cannot be read.
  EXPECT_EQ(status, 2) << out;
  // Read as millimetres, t is 0.12 mm: that row must not come out as a
  // computed deck.
  EXPECT_EQ(out.find(",0.12,60,7.5,20,11.8,5.8,2,2.5,"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace table
