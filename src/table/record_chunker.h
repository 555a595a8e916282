// Cuts a CSV input into chunks of whole records, so that each can be read
// by a CSV reader of its own, on a thread of its own.
#ifndef DECKPROP_TABLE_RECORD_CHUNKER_H_
#define DECKPROP_TABLE_RECORD_CHUNKER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace table {

// Whole records of the input, from the line they start on.
struct Chunk {
  std::string bytes;
  std::size_t first_line = 1;
};

// The chunker follows the reader's quotes (libcsv's strict rules: a quote
// opens a quoted field only at the start of a field, a doubled quote stands
// for one inside it, and a quote anywhere else is an error after which the
// reader passes over the rest of the line; a quote still open at a line end
// is its line's error) and its limit on a record's bytes.  Its input's line
// ends are LF or CR LF (`LineEnds` makes them so).  A chunk ends at a line
// end once it holds
// kChunkBytes, or kChunkLines line ends (each of which may end a row: the
// output a chunk makes stays bounded too); the first chunks after the
// header take an eighth of the lines, then twice as many each, so that
// the first rows are computed, and written, soon.  A line longer than the
// reader's limit ends its chunk just past the limit, where the reader gives up
// on that record, and its rest is passed over up to its line end, as the reader
// would.
class RecordChunker {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
  static constexpr std::size_t kChunkLines = 1024;

  // The first chunk is the first record alone (the header), with whatever
  // else ends with it on its line; on_chunk is called with each chunk in
  // input order, and may take its bytes.  `rows_a_line`: the output rows a
  // line can make.
  RecordChunker(std::function<void(Chunk&)> on_chunk, std::size_t rows_a_line);

  // The next bytes of the input.
  void feed(std::string_view bytes);
  // The input has ended: the last chunk.
  void finish();

 private:
  enum State {
    kFieldStart,     // blanks may come before the field
    kUnquoted,       // in an unquoted field
    kQuoted,         // in a quoted field
    kQuoteInQuoted,  // a quote in a quoted field: its end, or half a pair
    kError,          // the reader passes over the rest of the line
  };

  // The LF at bytes[i]: the record ends here, and the chunk may end with
  // it.
  void end_line(std::string_view bytes, std::size_t i, std::size_t& from);
  // A byte that may change the reader's state inside a field.
  static bool is_special(char c);
  // The reader's state after byte c (not an LF).
  void step(char c);
  // The first chunk so far holds more than blanks and line ends (the
  // reader passes over blank lines before the header).
  bool holds_text(std::string_view bytes, std::size_t from,
                  std::size_t end) const;
  void emit();

  std::function<void(Chunk&)> on_chunk_;
  std::size_t chunk_lines_;   // of a chunk after the first few
  std::size_t lines_wanted_;  // of the chunk being gathered
  Chunk chunk_;
  State state_ = kFieldStart;
  std::size_t line_ = 1;        // of the next byte
  std::size_t lines_ = 0;       // line ends in the chunk
  std::size_t line_bytes_ = 0;  // of the line so far
  bool skipping_line_ = false;
  bool first_ = true;
};

}  // namespace table

#endif  // DECKPROP_TABLE_RECORD_CHUNKER_H_
