/*
 * Builds one row of the inputs sheet, pairing the text as typed with the dimension the deck holds.
 */
#include "deck_io/figure_book.h"

#include "core/figure_table.h"

namespace deck_io {

InputLine input_line(const InputSpec& in, std::string_view name,
                     std::string_view typed, const DeckRequest& q) {
  InputLine line;
  line.label = in.label.empty() ? "種別" : std::string(in.label);
  line.name = std::string(name);
  line.text = std::string(typed);
  if (!in.dimension) return line;
  line.unit = "mm";
  // The dimension as the deck holds it, through the figure table.
  static const core::SteelDeckFigures kNone{};
  // The steel table serves coated decks too, with empty figures passed to the getter; a key
  // matching no dimension leaves number unset.
  for (const auto& f : core::steel_figure_table()) {
    if (f.group == core::FigureGroup::kDimensions && f.name == in.key) {
      line.number = f.get(q.profile, kNone);
    }
  }
  return line;
}

}  // namespace deck_io
