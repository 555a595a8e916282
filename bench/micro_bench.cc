// Micro-benchmarks of the hot pieces of a batch run: the two section
// computations, a whole report written to memory, the Fw.d field, and the
// shortest text of a float that calc and table write, a table's CSV row
// and calc's JSON.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "legacy/coated_deck/coated_report.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/steel_deck/steel_report.h"
#include "text/fixed_field.h"
#include "text/shortest_float.h"

namespace {

// The worked profile of the reports: t 1.2, W 600, H 75, B0 200, B1 118,
// B2 58, F0 20, D 25.
core::DeckProfile worked_profile(const char* kind) {
  core::DeckProfile p;
  std::memcpy(p.name.data(), "BENCH               ", 20);
  std::memcpy(p.kind.data(), kind, 4);
  p.t = 1.2f;
  p.W = 600;
  p.H = 75;
  p.B0 = 200;
  p.B1 = 118;
  p.B2 = 58;
  p.F0 = 20;
  p.D = 25;
  std::memcpy(p.grade.data(), "ZPK80 ", 6);
  return p;
}

// Discards what it is given.
class NullSink : public runtime::ByteSink {
 public:
  runtime::WriteStatus write(std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    return runtime::WriteStatus::kWritten;
  }
};

void BM_ComputeSteelSection(benchmark::State& state) {
  core::DeckProfile p = worked_profile("DECK");
  for (auto _ : state) {
    p.t = 1.2f + static_cast<float>(state.iterations() % 100) * 0.01f;
    benchmark::DoNotOptimize(core::compute_steel_section(p));
  }
}
BENCHMARK(BM_ComputeSteelSection);

void BM_ComputeCoatedSection(benchmark::State& state) {
  core::DeckProfile p = worked_profile("DECK");
  for (auto _ : state) {
    p.t = 1.2f + static_cast<float>(state.iterations() % 100) * 0.01f;
    benchmark::DoNotOptimize(core::compute_coated_section(p, 0.044f));
  }
}
BENCHMARK(BM_ComputeCoatedSection);

// Every figure of a report, as a front-end asks for them.
void BM_EvaluateSteelDeck(benchmark::State& state) {
  core::DeckProfile p = worked_profile("KEYS");
  for (auto _ : state) {
    p.t = 1.2f + static_cast<float>(state.iterations() % 100) * 0.01f;
    benchmark::DoNotOptimize(core::evaluate_steel_deck(p));
  }
}
BENCHMARK(BM_EvaluateSteelDeck);

// The same with every operation tagged: the path of a deck that faults,
// and the floor the untagged evaluation above is measured against.
void BM_EvaluateSteelDeckTagged(benchmark::State& state) {
  core::DeckProfile p = worked_profile("KEYS");
  for (auto _ : state) {
    p.t = 1.2f + static_cast<float>(state.iterations() % 100) * 0.01f;
    benchmark::DoNotOptimize(core::evaluate_steel_deck_tagged(p));
  }
}
BENCHMARK(BM_EvaluateSteelDeckTagged);

// The reports of a sweep of 100 thicknesses, written in turn, so that their
// numbers change from one write to the next as in a batch run.
constexpr int kSweep = 100;

core::DeckProfile swept(core::DeckProfile p, int i) {
  p.t = 0.6f + static_cast<float>(i) * 0.01f;
  return p;
}

void BM_WriteSteelReport(benchmark::State& state) {
  const core::DeckProfile p = worked_profile("KEYS");
  std::vector<core::SteelDeckFigures> results;
  for (int i = 0; i < kSweep; ++i) {
    results.push_back(core::evaluate_steel_deck(swept(p, i)));
  }
  NullSink sink;
  runtime::OutputGroup held_output;
  runtime::OutputUnit unit(sink, "CON");
  static char held[64 * 1024];
  unit.hold_output(held, held_output);
  int i = 0;
  for (auto _ : state) {
    steel_deck::write_steel_report(unit, swept(p, i), results[i]);
    i = (i + 1) % kSweep;
  }
  unit.flush();
}
BENCHMARK(BM_WriteSteelReport);

void BM_WriteCoatedReport(benchmark::State& state) {
  const core::DeckProfile p = worked_profile("KEYS");
  std::vector<core::CoatedDeckFigures> results;
  for (int i = 0; i < kSweep; ++i) {
    results.push_back(core::evaluate_coated_deck(swept(p, i), 0.044f));
  }
  NullSink sink;
  runtime::OutputGroup held_output;
  runtime::OutputUnit unit(sink, "PRN");
  static char held[64 * 1024];
  unit.hold_output(held, held_output);
  int i = 0;
  for (auto _ : state) {
    coated_deck::write_coated_report(unit, swept(p, i), results[i]);
    i = (i + 1) % kSweep;
  }
  unit.flush();
}
BENCHMARK(BM_WriteCoatedReport);

// Values of the sizes the reports print, in their field widths: written by
// format_fixed, which works the field out at each call, and by fields
// worked out once, as a compiled layout keeps them.
constexpr float kFieldValues[] = {297.2082f, 3.5665f,  30.8241f, 0.85120f,
                                  67.3474f,  891.625f, 0.66625f, 140.2624f};
constexpr int kFieldShapes[][2] = {{9, 4}, {8, 4}, {8, 4}, {8, 5},
                                   {8, 5}, {8, 3}, {8, 5}, {8, 4}};

void BM_FixedField(benchmark::State& state) {
  char out[text::kMaxFieldWidth];
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % 8;
    benchmark::DoNotOptimize(text::format_fixed(
        kFieldValues[k], kFieldShapes[k][0], kFieldShapes[k][1], out));
  }
}
BENCHMARK(BM_FixedField);

void BM_FixedFieldWorkedOut(benchmark::State& state) {
  std::vector<text::FixedField> fields;
  for (const auto& shape : kFieldShapes) {
    fields.emplace_back(shape[0], shape[1]);
  }
  char out[text::kMaxFieldWidth];
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % 8;
    fields[k].write(kFieldValues[k], out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FixedFieldWorkedOut);

// The same values as machine-readable output writes them.
void BM_ShortestFloatToChars(benchmark::State& state) {
  char out[32];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::to_chars(out, out + sizeof out, kFieldValues[i++ % 8]).ptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShortestFloatToChars);

void BM_ShortestFloat(benchmark::State& state) {
  char out[text::kShortestFloatRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text::write_shortest(out, kFieldValues[i++ % 8]));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShortestFloat);

// 64 evaluated decks in turn (both families, both kinds, thicknesses 0.6
// to 3.75 mm), so that the figures' texts vary as a table's do.
class EvaluatedDecks {
 public:
  static constexpr std::size_t kDecks = 64;

  // False, with the benchmark stopped, when a deck is refused.
  bool read(benchmark::State& state) {
    for (std::size_t i = 0; i < kDecks; ++i) {
      const bool coated = i % 2 == 1;
      const std::string t = std::to_string(60 + 5 * i);  // hundredths of a mm
      thicknesses_[i] =
          t.substr(0, t.size() - 2) + "." + t.substr(t.size() - 2);
      deck_io::DeckTexts texts;
      texts.set(deck_io::Input::kFamily, coated ? "coated" : "steel");
      texts.set(deck_io::Input::kKind, i % 4 < 2 ? "DECK" : "KEYS");
      texts.set(deck_io::Input::kName, "DP-75");
      texts.set(deck_io::Input::kT, thicknesses_[i]);
      texts.set(deck_io::Input::kW, "600");
      texts.set(deck_io::Input::kH, "75");
      texts.set(deck_io::Input::kB0, "200");
      texts.set(deck_io::Input::kB1, "118");
      texts.set(deck_io::Input::kB2, "58");
      texts.set(deck_io::Input::kF0, "20");
      texts.set(deck_io::Input::kD, "25");
      if (coated) texts.set(deck_io::Input::kGrade, "ZPK80");
      if (!deck_io::read_deck(texts, requests_[i]).empty()) {
        state.SkipWithError("a deck was refused");
        return false;
      }
      deck_io::evaluate(requests_[i], results_[i]);
    }
    return true;
  }

  // The row of the i-th deck, of the kDecks in turn.
  deck_io::OutputRow row(std::size_t i) const {
    return deck_io::evaluated_row(requests_[i % kDecks], results_[i % kDecks]);
  }

 private:
  std::vector<deck_io::DeckRequest> requests_{kDecks};
  std::vector<deck_io::DeckResult> results_{kDecks};
  std::vector<std::string> thicknesses_{kDecks};  // the texts read from
};

// Writes the decks' rows in turn, each into the emptied text by
// write(out, row, i), i counting from 1.
template <class Write>
void write_rows(benchmark::State& state, Write write) {
  EvaluatedDecks decks;
  if (!decks.read(state)) return;
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    ++i;
    write(out, decks.row(i), i);
    benchmark::DoNotOptimize(out.data());
  }
}

// A table's CSV row of an evaluated deck: some fifty figures and the row's
// texts.
void BM_TableCsvRow(benchmark::State& state) {
  const deck_io::CsvColumns columns = deck_io::CsvColumns::for_table();
  write_rows(state, [&columns](std::string& out, deck_io::OutputRow row,
                               std::size_t line) {
    row.line = line;
    columns.append_row(out, row);
  });
}
BENCHMARK(BM_TableCsvRow);

// A deck's figures as calc's JSON (and serve's /api/calc answer): indented,
// every figure under its group's keys.
void BM_CalcJson(benchmark::State& state) {
  write_rows(state,
             [](std::string& out, const deck_io::OutputRow& row, std::size_t) {
               deck_io::append_json(out, row, /*pretty=*/true);
             });
}
BENCHMARK(BM_CalcJson);

}  // namespace
