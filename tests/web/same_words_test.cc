// One deck's texts through the four front-ends that read it: deckprop calc
// and deckprop draw (options), deckprop table (a row of a table) and the
// API (GET /api/calc).  A text one refuses, every one refuses, by the same
// input and in the same words, each in its own frame; a text one takes in
// another spelling gives the same figures everywhere.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "web/run_deckprop.h"
#include "web/serve/api.h"

namespace {

using web_tests::Outcome;
using web_tests::run_deckprop;

// An input as each front-end names it: the table's column, calc's and
// draw's option (the family is their first argument), the API's parameter.
struct InputName {
  std::string_view column;
  std::string_view option;
  std::string_view parameter;
};

// In the order of the table's columns.
constexpr InputName kInputs[] = {
    {"family", "family", "family"},
    {"name", "--name", "name"},
    {"kind", "--kind", "kind"},
    {"t", "--t", "t"},
    {"W", "--w", "w"},
    {"H", "--h", "h"},
    {"B0", "--b0", "b0"},
    {"B1", "--b1", "b1"},
    {"B2", "--b2", "b2"},
    {"F0", "--f0", "f0"},
    {"D", "--d", "d"},
    {"grade", "--grade", "grade"},
};

const InputName& input_named(std::string_view column) {
  for (const InputName& in : kInputs) {
    if (in.column == column) return in;
  }
  ADD_FAILURE() << "no input " << column;
  return kInputs[0];
}

// A deck's texts by column; an input not in it is not given.
using Texts = std::map<std::string, std::string, std::less<>>;

// The worked steel deck, with some texts changed or added.
Texts worked_deck(const Texts& changes = {}) {
  Texts t = {{"family", "steel"}, {"t", "1.2"},  {"W", "600"},
             {"H", "75"},         {"B0", "200"}, {"B1", "118"},
             {"B2", "58"},        {"F0", "20"},  {"D", "25"}};
  for (const auto& [column, text] : changes) t[column] = text;
  return t;
}

// calc's or draw's arguments for the deck.
std::vector<std::string> deck_arguments(std::string_view command,
                                        const Texts& deck) {
  std::vector<std::string> args = {std::string(command), deck.at("family")};
  for (const InputName& in : kInputs) {
    const auto text = deck.find(in.column);
    if (in.column == "family" || text == deck.end()) continue;
    args.emplace_back(in.option);
    args.push_back(text->second);
  }
  return args;
}

// The API's query for the deck, every byte beyond the unreserved ones
// percent-encoded.
std::string deck_query(const Texts& deck) {
  std::string q;
  for (const InputName& in : kInputs) {
    const auto text = deck.find(in.column);
    if (text == deck.end()) continue;
    q += (q.empty() ? "" : "&") + std::string(in.parameter) + "=";
    for (const char c : text->second) {
      const auto u = static_cast<unsigned char>(c);
      if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
          (u >= 'a' && u <= 'z') || c == '.' || c == '-' || c == '_') {
        q += c;
      } else {
        char hex[4];
        (void)std::snprintf(hex, sizeof hex, "%%%02X", u);
        q += hex;
      }
    }
  }
  return q;
}

// A table of the deck: every column, an input not given an empty cell,
// each cell quoted.
std::string deck_table(const Texts& deck) {
  std::string header;
  std::string row;
  for (const InputName& in : kInputs) {
    header += (header.empty() ? "" : ",") + std::string(in.column);
    const auto text = deck.find(in.column);
    std::string cell = "\"";
    if (text != deck.end()) {
      for (const char c : text->second) {
        cell += c;
        if (c == '"') cell += '"';
      }
    }
    row += (in.column == "family" ? "" : ",") + cell + "\"";
  }
  return header + "\n" + row + "\n";
}

// The last row of the table's CSV output (it ends with CR LF).
std::string last_csv_row(const std::string& csv) {
  if (!csv.ends_with("\r\n")) return "<no CR LF at the end>";
  const std::size_t start = csv.rfind("\r\n", csv.size() - 3);
  return start == std::string::npos
             ? "<one line>"
             : csv.substr(start + 2, csv.size() - start - 4);
}

struct Refusal {
  Texts changes;
  std::string_view field;  // the column of the input refused
  std::string_view code;
  std::string_view words;
};

// clang-format off
const Refusal kRefusals[] = {
    {{{"t", "1.2x"}}, "t", "F6103", "'1.2x' is not a number (F6103 invalid REAL)"},
    // Quoted as typed, full-width as it came.
    {{{"t", "１．２ｘ"}}, "t", "F6103", "'１．２ｘ' is not a number (F6103 invalid REAL)"},
    {{{"W", ""}}, "W", "INPUT", "empty"},
    {{{"D", "12345678901"}}, "D", "INPUT", "'12345678901' runs past the dimension's field of 10 bytes"},
    {{{"H", "0"}}, "H", "INPUT", "H must be more than 0"},
    {{{"W", "-600"}}, "W", "INPUT", "W must be 0 or more"},
    {{{"B1", "200"}}, "B1", "INPUT", "B1 must be less than B0: a groove is narrower than the pitch"},
    {{{"H", "2"}}, "H", "INPUT", "H must be more than twice t"},
    // Found only once the section is evaluated: the lower flange is 1 mm,
    // and the bends take about 2 mm of it.
    {{{"B2", "1"}}, "B2", "INPUT", "the bends do not fit the lower flange (B2 too small)"},
    {{{"kind", "KEY"}}, "kind", "INPUT", "'KEY' is not DECK or KEYS"},
    {{{"family", "iron"}}, "family", "INPUT", "'iron' is not steel or coated"},
    {{{"family", "coated"}}, "grade", "INPUT", "required for the coated deck"},
    {{{"grade", "ZPK80"}}, "grade", "INPUT", "is for the coated deck only"},
    {{{"family", "coated"}, {"grade", "ZPK81"}}, "grade", "INPUT", "'ZPK81' is not in the grade table (ZPK00 to ZPK200)"},
    {{{"name", "ABCDEFGHIJKLMNOPQRSTU"}}, "name", "INPUT", "longer than 20 bytes of code page 932"},
};
// clang-format on

TEST(SameWords, ARefusalIsTheSameInputAndWordsEverywhere) {
  for (const Refusal& r : kRefusals) {
    const Texts deck = worked_deck(r.changes);
    const std::string query = deck_query(deck);
    SCOPED_TRACE(query);
    const InputName& field = input_named(r.field);
    const std::string said =
        std::string(field.option) + ": " + std::string(r.words);

    const Outcome calc = run_deckprop(deck_arguments("calc", deck));
    EXPECT_EQ(calc.status, 2);
    EXPECT_EQ(calc.out, "");
    EXPECT_EQ(calc.err,
              "deckprop: " + said + " (try 'deckprop calc --help')\n");

    const Outcome draw = run_deckprop(deck_arguments("draw", deck));
    EXPECT_EQ(draw.status, 2);
    EXPECT_EQ(draw.out, "");
    EXPECT_EQ(draw.err,
              "deckprop: " + said + " (try 'deckprop draw --help')\n");

    // The one row is on line 2 of standard input.
    const Outcome table = run_deckprop({"table"}, deck_table(deck));
    const std::string where =
        "stdin:2: column " + std::string(r.field) + ": " + std::string(r.words);
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.err, "deckprop: " + where + "\n");
    const std::string row = last_csv_row(table.out);
    EXPECT_TRUE(row.starts_with("2,")) << row;
    EXPECT_TRUE(
        row.ends_with(",\"" + std::string(r.code) + "\",\"" + where + "\""))
        << row;

    const serve::Answer api = serve::answer({"GET", "/api/calc?" + query, ""});
    EXPECT_EQ(api.status, 400);
    EXPECT_EQ(api.content_type, "application/json; charset=utf-8");
    const std::string error = "{\"code\": \"" + std::string(r.code) +
                              "\", \"message\": \"" + std::string(r.words) +
                              "\", \"field\": \"" +
                              std::string(field.parameter) + "\"}";
    EXPECT_TRUE(api.body.starts_with("{\"error\": " + error +
                                     ", \"problems\": [" + error))
        << api.body;
  }
}

// Another spelling of a text, and the spelling it stands for.
struct Spelling {
  Texts typed;
  Texts plain;
};

// clang-format off
const Spelling kSpellings[] = {
    {{{"t", "１．２"}}, {{"t", "1.2"}}},
    {{{"t", "　１２Ｄ－１　"}}, {{"t", "1.2"}}},
    {{{"kind", "deck"}}, {{"kind", "DECK"}}},
    {{{"kind", "ｋｅｙｓ"}}, {{"kind", "KEYS"}}},
    {{{"family", "ＳＴＥＥＬ"}}, {{"family", "steel"}}},
    {{{"family", "coated"}, {"grade", "zpk80"}}, {{"family", "coated"}, {"grade", "ZPK80"}}},
    {{{"family", "Coated"}, {"grade", "ｚｐｋ２００"}}, {{"family", "coated"}, {"grade", "ZPK200"}}},
};
// clang-format on

TEST(SameWords, ASpellingTakenGivesTheSameFiguresEverywhere) {
  for (const Spelling& s : kSpellings) {
    const Texts typed = worked_deck(s.typed);
    const Texts plain = worked_deck(s.plain);
    SCOPED_TRACE(deck_query(typed));

    std::vector<std::string> args = deck_arguments("calc", typed);
    args.insert(args.end(), {"--format", "json"});
    const Outcome calc = run_deckprop(args);
    args = deck_arguments("calc", plain);
    args.insert(args.end(), {"--format", "json"});
    const Outcome calc_plain = run_deckprop(args);
    ASSERT_EQ(calc_plain.status, 0) << calc_plain.err;
    EXPECT_EQ(calc.status, 0) << calc.err;
    EXPECT_EQ(calc.err, "");
    EXPECT_NE(calc_plain.out.find("\"error\": null"), std::string::npos);
    EXPECT_EQ(calc.out, calc_plain.out);

    const Outcome draw = run_deckprop(deck_arguments("draw", typed));
    const Outcome draw_plain = run_deckprop(deck_arguments("draw", plain));
    EXPECT_EQ(draw.status, 0) << draw.err;
    EXPECT_NE(draw_plain.out.find("<svg"), std::string::npos) << draw_plain.err;
    EXPECT_EQ(draw.out, draw_plain.out);

    const Outcome table = run_deckprop({"table"}, deck_table(typed));
    const Outcome table_plain = run_deckprop({"table"}, deck_table(plain));
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table_plain.status, 0) << table_plain.err;
    EXPECT_EQ(table.err, "");
    EXPECT_EQ(last_csv_row(table.out), last_csv_row(table_plain.out));

    const serve::Answer api =
        serve::answer({"GET", "/api/calc?" + deck_query(typed), ""});
    EXPECT_EQ(api.status, 200) << api.body;
    EXPECT_EQ(api.body, calc_plain.out);
  }
}

// The calculation sheet's date, refused by calc, check and the API alike.
TEST(SameWords, ADateRefusedIsRefusedInTheSameWords) {
  const std::vector<std::string> deck = {
      "--t",  "1.2", "--w",  "600", "--h",  "75", "--b0", "200",
      "--b1", "118", "--b2", "58",  "--f0", "20", "--d",  "25"};
  for (const char* date : {"2026-02-30", "31.1.2026"}) {
    const std::string words =
        "'" + std::string(date) + "' is not a date YYYY-MM-DD";
    for (const char* command : {"calc", "check"}) {
      std::vector<std::string> args = {command, "steel"};
      args.insert(args.end(), deck.begin(), deck.end());
      args.insert(args.end(), {"--format", "html", "--date", date});
      if (std::string_view(command) == "check") {
        args.insert(args.end(), {"--slab", "80"});
      }
      const Outcome r = run_deckprop(args, "");
      EXPECT_EQ(r.status, 2) << command;
      EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    }
    const serve::Answer api = serve::answer(
        {"GET",
         "/api/report.html?family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&"
         "f0=20&d=25&date=" +
             std::string(date),
         ""});
    EXPECT_EQ(api.status, 400);
    EXPECT_NE(api.body.find(words), std::string::npos) << api.body;
  }
}

}  // namespace
