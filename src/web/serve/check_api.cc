/*
 * Answers a span check in stages, each of which can end the request with an error: the profile,
 * the check's own texts, the deck's figures, its section for the span, then the check. A slab text
 * with a colon or a supports text with a comma turns the single check into a span table. The deck
 * is evaluated only after all the inputs have been read, so input errors are reported before
 * faults.
 */
#include "web/serve/check_api.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/span_check.h"
#include "deck_io/check_inputs.h"
#include "deck_io/check_output.h"
#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "deck_io/span_table.h"
#include "table/table_command.h"
#include "text/check_words.h"
#include "web/serve/api_error.h"

namespace serve {
namespace {

using deck_io::CheckInput;

constexpr std::string_view kJson = "application/json; charset=utf-8";

// A refusal of the check's input, naming its query parameter.
Answer error(int status, std::string_view code, std::string_view message,
             std::string_view field) {
  return error_body(ApiError{status, std::string(code), std::string(message),
                             std::string(field)});
}

std::string_view key_of(CheckInput input) {
  return deck_io::check_input_spec(input).key;
}

}  // namespace

Answer check_answer(const std::vector<QueryParameter>& query) {
  // The profile's parameters, and the check's by their keys.
  std::vector<std::string_view> check_keys;
  // The check's keys go to read_profile as extra names; without them it would refuse "slab" or
  // "span" as unknown.
  std::ranges::transform(deck_io::check_inputs(),
                         std::back_inserter(check_keys),
                         &deck_io::CheckInputSpec::key);
  deck_io::DeckRequest q;
  if (const auto refused = read_profile(query, check_keys, q)) {
    return error_body(*refused);
  }
  deck_io::CheckTexts check_texts;
  for (const QueryParameter& p : query) {
    const auto check = std::ranges::find(deck_io::check_inputs(), p.name,
                                         &deck_io::CheckInputSpec::key);
    // A profile parameter is not found here and is passed over, as read_profile has already taken
    // it.
    if (check != deck_io::check_inputs().end()) {
      deck_io::set_text(check_texts, check->input, p.value);
    }
  }

  // A sweep of slabs or a list of supports makes a span table.
  auto& slab_text = check_texts[static_cast<std::size_t>(CheckInput::kSlab)];
  // Both names are references into check_texts, so what is assigned to them below is what
  // read_check_inputs reads.
  auto& supports_text =
      check_texts[static_cast<std::size_t>(CheckInput::kSupports)];
  std::vector<float> slabs;
  std::vector<core::Supports> supports;
  const bool sweep = slab_text && slab_text->find(':') != std::string::npos;
  const bool listed =
      supports_text && supports_text->find(',') != std::string::npos;
  std::string problem;
  if (sweep) {
    const auto s = table::read_sweep(*slab_text, problem, "slab");
    if (!s) return error(400, "INPUT", problem, key_of(CheckInput::kSlab));
    // Each step's text goes through the number reader, and one refused value refuses the whole
    // sweep.
    for (const std::string& t : table::sweep_texts(*s)) {
      float v = 0;
      if (const auto m = deck_io::read_positive(t, v)) {
        return error(400, "INPUT", *m, key_of(CheckInput::kSlab));
      }
      slabs.push_back(v);
    }
    // The reader below takes one slab, not a range, so the sweep's first value takes its place.
    slab_text = table::sweep_texts(*s).front();
  }
  if (listed) {
    const auto list = deck_io::read_supports_list(*supports_text, problem);
    if (!list) return error(400, "INPUT", problem, "supports");
    supports = *list;
    // The list is already read; unsetting the text keeps it from the reader of single values.
    supports_text.reset();
  }
  core::SpanCheckInputs in;
  if (const auto p = deck_io::read_check_inputs(check_texts, in)) {
    return error(400, "INPUT", p->message, key_of(p->input));
  }
  // A span table and a given span exclude each other. This needs the inputs read, as span_mm is
  // set only by then.
  if ((sweep || listed) && in.span_mm) {
    return error(400, "INPUT", text::kSpanTableHasNoSpan, "span");
  }
  // Without a span, at least one stress or deflection limit must be given; the error is put on
  // "fb".
  if (!in.span_mm && !in.fb_N_mm2 && !in.deflection_ratio &&
      !in.deflection_max_mm) {
    return error(400, "INPUT", text::kNoLimit, "fb");
  }

  deck_io::DeckResult result;
  deck_io::evaluate(q, result);
  // A problem marked as a fault is a 422 with the fault's own words; any other is a 400 on its
  // input.
  if (const auto p = deck_io::result_problem(result)) {
    if (p->fault) return error_body(fault_error(result.fault()));
    return error_body(input_error(*p));
  }
  const core::SpanSectionOrFault section = deck_io::span_section_of(q, result);
  if (section.fault != core::Fault::kNone) {
    return error_body(fault_error(section.fault));
  }

  Answer a;
  a.content_type = kJson;
  // A check that faults still gets the full document as its body; only the status changes to 422.
  if (!sweep && !listed) {
    const core::SpanCheckResult r = core::check_span(section.section, in);
    deck_io::append_check_document(a.body, q, section.section, in, r);
    if (r.fault != core::Fault::kNone) a.status = 422;
    return a;
  }
  // The side that is not varied becomes a list of one: slab=100:200:50 with supports=2 gives the
  // sweep's slabs against a single supports entry.
  deck_io::SpanTable t;
  t.inputs = in;
  t.slabs_mm = sweep ? slabs : std::vector<float>{in.slab_mm};
  t.supports = listed ? supports : std::vector<core::Supports>{in.supports};
  (void)deck_io::compute_span_table(section.section, t);
  deck_io::append_span_table_json(a.body, t, &q, &section.section);
  return a;
}

}  // namespace serve
