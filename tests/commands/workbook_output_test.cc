// The table's workbook file through a workbook double: what reaches the
// book, the file that takes the output's name only when complete, and a
// sheet that fills up refused in its own words.
#include "commands/workbook_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace commands {
namespace {

// What the double was given, and the most rows it takes.
struct Seen {
  std::size_t room = 0;
  std::vector<std::string> names;   // each row's name cell
  std::vector<std::string> inputs;  // each input line's label and name
  bool closed = false;
};
Seen seen;

class BookDouble final : public deck_io::FigureBook {
 public:
  explicit BookDouble(std::string path) : path_(std::move(path)) {}
  bool add_row(std::span<const deck_io::Cell> cells) override {
    if (seen.names.size() >= seen.room) return false;
    seen.names.emplace_back(cells[2].text);  // line, family, name, ...
    return true;
  }
  void add_input(const deck_io::InputLine& line) override {
    seen.inputs.push_back(line.label + "|" + line.name + "|" + line.text);
  }
  void add_csv_sheet(const std::string& /*name*/,
                     std::string_view /*csv*/) override {}
  std::string close() override {
    std::ofstream(path_) << "book";
    seen.closed = true;
    return "";
  }

 private:
  std::string path_;
};

std::unique_ptr<deck_io::FigureBook> open_double(
    const std::string& path, const deck_io::CsvColumns& /*columns*/,
    const std::string& /*temp_folder*/, std::string& /*error*/) {
  return std::make_unique<BookDouble>(path);
}

struct TableRun {
  int status;
  std::string err;   // the table's messages
  std::string said;  // the command's own, on standard error
};

TableRun run(const std::string& table, const std::string& output) {
  std::size_t at = 0;
  table::TableStreams streams;
  std::string err;
  streams.read = [&](char* buffer, std::size_t n) -> long {
    const std::size_t k = std::min(n, table.size() - at);
    std::copy_n(table.data() + at, k, buffer);
    at += k;
    return static_cast<long>(k);
  };
  streams.write_out = [](std::string_view) { return true; };
  streams.write_err = [&](std::string_view b) { err += b; };
  table::TableOptions options;
  options.file_name = "decks.csv";
  testing::internal::CaptureStderr();
  const int status = write_table_workbook(
      &open_double, output, options, streams,
      {{"ファイル", "file", "decks.csv", std::nullopt, ""}});
  return {status, err, testing::internal::GetCapturedStderr()};
}

const std::string kTable =
    "family,name,t,W,H,B0,B1,B2,F0,D\n"
    "steel,A,1.2,600,75,200,118,58,20,25\n"
    "steel,B,1.2,600,75,200,118,58,20,25\n"
    "steel,C,1..2,600,75,200,118,58,20,25\n";

std::vector<std::string> files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  return names;
}

TEST(TableWorkbook, RowsThenInputsThenTheFileTakesItsName) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("workbook_output_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  seen = {};
  seen.room = 10;
  const TableRun r = run(kTable, (folder / "out.xlsx").string());
  EXPECT_EQ(r.status, 1);  // the row of C is refused
  EXPECT_EQ(seen.names, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_GE(seen.inputs.size(), 11u);
  EXPECT_EQ(seen.inputs[0], "ファイル|file|decks.csv");
  EXPECT_EQ(seen.inputs[1], "列 1|family|family");
  EXPECT_EQ(seen.inputs[3], "列 3 板厚|t|t");
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(files(folder), std::vector<std::string>{"out.xlsx"});

  // A sheet that holds two rows: refused, nothing left behind, the old
  // workbook kept.
  seen = {};
  seen.room = 2;
  const TableRun full = run(kTable, (folder / "out.xlsx").string());
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.said,
            "deckprop: decks.csv: more rows than a worksheet holds\n");
  EXPECT_EQ(full.err.find("cannot write"), std::string::npos) << full.err;
  EXPECT_EQ(files(folder), std::vector<std::string>{"out.xlsx"});
  std::ifstream kept(folder / "out.xlsx");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "book");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace commands
