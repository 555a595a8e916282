/*
 * Builds short display strings from a fault or a float, leaving wording and digits to the text
 * helpers.
 */
#include "render/draw/report_text.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "text/fault_message.h"
#include "text/fixed_field.h"

namespace draw {

std::string fault_text(core::Fault fault) {
  const text::FaultMessage m = text::fault_message(fault);
  if (m.code.empty()) return "";
  return std::string(m.code) + " " + std::string(m.words);
}

std::string field_text(float v, int w, int d) {
  std::array<char, text::kMaxFieldWidth> field{};
  const std::string_view s(field.data(), text::format_fixed(v, w, d, field));
  // An empty or all-blank field is returned whole, since substr at npos would throw.
  const std::size_t first = s.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? s : s.substr(first));
}

}  // namespace draw
