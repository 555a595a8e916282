// A table's input for run_table in tests: the bytes of a string, read up to
// n at a time.
#ifndef DECKPROP_TESTS_TABLE_TABLE_INPUT_H_
#define DECKPROP_TESTS_TABLE_TABLE_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>

namespace table {

// The read stream of TableStreams over `table`, which outlives it.
inline std::function<long(char*, std::size_t)> read_from(
    std::string_view table) {
  return [table](char* buffer, std::size_t n) mutable -> long {
    const std::size_t k = std::min(n, table.size());
    std::memcpy(buffer, table.data(), k);
    table.remove_prefix(k);
    return static_cast<long>(k);
  };
}

}  // namespace table

#endif  // DECKPROP_TESTS_TABLE_TABLE_INPUT_H_
