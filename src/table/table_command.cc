#include "table/table_command.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <mutex>
#include <span>
#include <utility>

#include "deck_io/check_inputs.h"
#include "deck_io/check_output.h"
#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "deck_io/row_cells.h"
#include "deck_io/span_table.h"
#include "deck_io/typed_text.h"
#include "table/csv_reader.h"
#include "table/line_ends.h"
#include "table/record_chunker.h"
#include "table/table_header.h"
#include "table/worker_threads.h"
#include "text/ascii_case.h"
#include "text/check_words.h"
#include "text/encoding.h"
#include "text/escaped_text.h"
#include "text/fault_message.h"
#include "text/quoted_text.h"
#include "text/utf8.h"

namespace table {

using deck_io::append_json;
using deck_io::CsvColumns;
using deck_io::DeckRequest;
using deck_io::DeckResult;
using deck_io::evaluate;
using deck_io::evaluated_row;
using deck_io::Input;
using deck_io::OutputRow;
using deck_io::Problem;
using text::has_high_byte;
using text::is_valid_utf8;
namespace {

constexpr std::size_t kMaxHeaderFields = CsvReader::kKeptFields;
constexpr std::size_t kReadBytes = std::size_t{64} * 1024;  // a read's most

// The record holds nothing but separators and blanks: a spreadsheet's
// empty rows.  Fields beyond those kept may hold anything: such a record
// is a row.
bool only_separators(const CsvRecord& r, InputEncoding encoding) {
  const bool cp932 = encoding == InputEncoding::kCp932;
  return r.field_count == r.fields.size() &&
         std::all_of(r.fields.begin(), r.fields.end(), [cp932](const auto& f) {
           return deck_io::blank_text(f, cp932);
         });
}

// A thickness of a sweep: as typed, and as read.
struct Thickness {
  std::string text;
  float value = 0;
};

// Rows computed from one chunk: their output and messages, in input order.
// A row's span check: its inputs and what it found.
struct RowCheck {
  core::SpanCheckInputs inputs;
  core::SpanCheckResult result;
};

struct RowSink {
  std::string out;
  std::string err;
  bool failed = false;
  DeckResult result;
  // Writes the output so far once every chunk before this one is written;
  // empty: the output waits for the end of the chunk.
  std::function<void()> spill;
  // The encoding of the rows: the one settled when they were read (rows
  // before it was settled are ASCII).
  InputEncoding encoding = InputEncoding::kAuto;
};

// Output and messages a chunk holds before it waits for its turn to be
// written.
constexpr std::size_t kSinkLimit = std::size_t{1} << 20;  // bytes
// The bytes of a JSON Lines row over those of a CSV row, rounded up.
constexpr std::size_t kJsonRowsPerCsvRow = 4;

// The byte-order marks of UTF-8, UTF-16 little-endian and big-endian.
constexpr std::array<std::string_view, 3> kMarks = {"\xEF\xBB\xBF", "\xFF\xFE",
                                                    "\xFE\xFF"};
constexpr std::string_view kUtf16Words =
    "the table is UTF-16 (its byte-order mark says so); save it as UTF-8 "
    "or code page 932 CSV";

// A place in the ring of chunks being computed: a chunk is read into a free
// slot, queued for a thread, computed into the slot's sink, and written in
// input order, as soon as every chunk before it is, by the thread that
// completes it or the one before it; then the slot is free again.  Its
// strings keep their room from chunk to chunk.
struct Slot {
  enum class State { kFree, kQueued, kDone };
  State state = State::kFree;
  Chunk chunk;
  RowSink sink;
  // The thicknesses of a sweep this slot's rows take, from and up to
  // (without) these indexes: a line that makes more rows than a chunk
  // should is computed in several slots, on several threads.
  std::size_t first_thickness = 0;
  std::size_t end_thickness = 0;
};

// The rows of one slot, at most, when one line of a sweep is cut into
// several: a quarter of a chunk's lines, so that a piece's output stays
// under kSinkLimit, and no thread waits for its turn to write it.
constexpr std::size_t kPieceRows = RecordChunker::kChunkLines / 4;

class TableRun {
 public:
  TableRun(const TableOptions& options, const TableStreams& streams)
      : options_(options),
        streams_(streams),
        columns_(CsvColumns::for_table()),
        encoding_(options.encoding),
        check_(options.check),
        threads_wanted_(std::max<std::size_t>(1, options.threads)),
        // Two chunks a thread: one computed, one waiting for it.
        slots_(2 * threads_wanted_) {
    if (options.thickness) {
      // Each thickness read once, as its text typed is (read_sweep has
      // checked that every one reads), not again for every row.
      for (std::string& text : sweep_texts(*options.thickness)) {
        float value = 0;
        (void)deck_io::read_dimension(text, value);
        thicknesses_.push_back({std::move(text), value});
      }
    }
    // Room for what a slot holds, taken once: growing a buffer this large
    // maps new memory and unmaps the old, which stops every thread a
    // moment.  (Memory not written to is not resident.)
    for (Slot& slot : slots_) {
      slot.chunk.bytes.reserve(RecordChunker::kChunkBytes +
                               RecordChunker::kChunkBytes / 4);
      slot.sink.out.reserve(kSinkLimit / 2);
    }
  }

  int run() {
    // A JSON Lines row is some three times a CSV row's bytes: its chunks
    // are fewer lines, so that a chunk's output stays within its sink's
    // limit and its thread does not wait for its turn to write.
    const std::size_t rows_a_line =
        std::max<std::size_t>(1, thicknesses_.size()) *
        (options_.format == OutputFormat::kJson ? kJsonRowsPerCsvRow : 1);
    RecordChunker chunker([this](Chunk& c) { on_chunk(c); }, rows_a_line);
    LineEnds line_ends;
    const LineEnds::Out to_chunker = [this, &chunker](std::string_view b) {
      if (!stopped_) chunker.feed(b);
    };
    std::string buffer(kReadBytes, '\0');
    // The input's first bytes while they may still be a byte-order mark's,
    // which a pipe may bring in pieces.
    std::string start;
    bool at_start = true;
    for (;;) {
      // Once the output cannot be written, the rest of the input is not
      // read.
      if (stopped_ || write_failed_) break;
      const long n = streams_.read(buffer.data(), buffer.size());
      if (n < 0) {
        usage_failure(options_.file_name + ": cannot be read");
        break;
      }
      if (n == 0) break;
      std::span<char> bytes(buffer.data(), static_cast<std::size_t>(n));
      if (at_start) {
        start.append(bytes.data(), bytes.size());
        if (may_be_a_mark(start)) continue;
        if (!read_mark(start)) break;
        bytes = std::span<char>(start);
        at_start = false;
      }
      line_ends.feed(bytes, to_chunker);
    }
    // An input that ended within a byte-order mark's first bytes.
    if (at_start && !stopped_ && read_mark(start)) {
      line_ends.feed(std::span<char>(start), to_chunker);
    }
    if (!stopped_ && !write_failed_) {
      line_ends.finish(to_chunker);
      chunker.finish();  // on_chunk takes nothing once the table has stopped
    }
    finish_threads();
    if (stopped_) return status_;
    if (!header_read_) {
      return usage_failure(options_.file_name + ": no header line");
    }
    if (!flush()) return status_;
    return failed_ ? 1 : 0;
  }

 private:
  int usage_failure(const std::string& message) {
    streams_.write_err("deckprop: " + message + "\n");
    stopped_ = true;
    status_ = 2;
    return status_;
  }

  // The input's first bytes are the first bytes of a byte-order mark
  // (UTF-8's, or UTF-16's in either byte order), not yet all of it.
  static bool may_be_a_mark(std::string_view start) {
    return std::any_of(
        kMarks.begin(), kMarks.end(), [start](std::string_view mark) {
          return start.size() < mark.size() && mark.starts_with(start);
        });
  }

  // Takes a UTF-8 byte-order mark off the input's first bytes (it says
  // UTF-8); false, the table refused, when they are UTF-16's.
  bool read_mark(std::string& start) {
    if (start.starts_with(kMarks[1]) || start.starts_with(kMarks[2])) {
      usage_failure(options_.file_name + ": " + std::string(kUtf16Words));
      return false;
    }
    if (start.starts_with(kMarks[0])) {
      start.erase(0, kMarks[0].size());
      if (encoding_ == InputEncoding::kAuto) encoding_ = InputEncoding::kUtf8;
    }
    return true;
  }

  // The output held before the rows (the CSV header) written.
  bool flush() {
    if (out_.empty()) return true;
    if (!streams_.write_out(out_)) {
      usage_failure("cannot write the output");
      return false;
    }
    out_.clear();
    return true;
  }

  // The first chunk, the header and what ends on its line, is read here;
  // the others go to the threads through the ring of slots.
  void on_chunk(Chunk& chunk) {
    if (stopped_) return;
    if (!header_read_) {
      // Nothing comes before these rows: their output goes as it grows.
      RowSink& sink = header_sink_;
      sink.spill = [this, &sink] { pass_on(sink); };
      CsvReader reader(
          [this, &sink](const CsvRecord& r) {
            if (stopped_) return;
            if (!header_read_) {
              // Rows of separators above the header, as spreadsheets leave
              // them, are no header.
              if (r.problem.empty() && only_separators(r, encoding_)) return;
              read_header(r);
              return;
            }
            settle_encoding(r);
            sink.encoding = encoding_;
            compute_row(r, sink, 0, thicknesses_.size());
          },
          chunk.first_line);
      reader.feed(chunk.bytes);
      reader.finish();
      pass_on(sink);
      return;
    }
    settle_encoding(chunk.bytes);
    if (threads_.empty()) start_threads();
    if (stopped_) return;  // the output could not be written
    // A sweep whose every line makes more rows than a chunk's lines (the
    // chunker then gives each record a chunk of its own) is cut into
    // pieces of its thicknesses, queued in turn, so written in order.
    const std::size_t rows = thicknesses_.size();
    const std::size_t piece =
        2 * rows > RecordChunker::kChunkLines ? kPieceRows : rows;
    for (std::size_t first = 0;; first += piece) {
      const std::size_t end = std::min(rows, first + piece);
      queue_piece(chunk, end == rows, first, end);
      if (end == rows) break;
    }
  }

  // Queues the chunk's rows of the thicknesses from `first` up to `end` in
  // the next slot; `last`: its bytes may be taken.
  void queue_piece(Chunk& chunk, bool last, std::size_t first,
                   std::size_t end) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::size_t k = next_index_++;
    Slot& slot = slot_of(k);
    // The ring is full: the chunk this slot holds is written first.
    freed_.wait(lock, [&slot] { return slot.state == Slot::State::kFree; });
    if (last) {
      slot.chunk.bytes.swap(chunk.bytes);
      chunk.bytes.clear();
    } else {
      slot.chunk.bytes.assign(chunk.bytes);
    }
    slot.chunk.first_line = chunk.first_line;
    slot.sink.encoding = encoding_;
    slot.first_thickness = first;
    slot.end_thickness = end;
    slot.state = Slot::State::kQueued;
    queue_.push_back(k);
    lock.unlock();
    work_.notify_one();
  }

  Slot& slot_of(std::size_t k) { return slots_[k % slots_.size()]; }

  // Writes the chunks that are computed and whose turn has come, one after
  // another, and frees their slots, unless another thread is writing them
  // already (it sees the chunks done meanwhile: they are marked under the
  // lock, which it holds when it looks for the next).  Called with the lock
  // held, which it lets go of while it writes.
  void write_ready(std::unique_lock<std::mutex>& lock) {
    if (writing_) return;
    writing_ = true;
    for (;;) {
      Slot& slot = slot_of(written_);
      if (slot.state != Slot::State::kDone) break;
      lock.unlock();
      write_sink(slot.sink);
      lock.lock();
      failed_ = failed_ || slot.sink.failed;
      slot.sink.failed = false;
      slot.state = Slot::State::kFree;
      ++written_;
      freed_.notify_all();
    }
    writing_ = false;
  }

  // The sink's output and messages written, and the sink emptied; the
  // output is dropped once a write has failed.
  void write_sink(RowSink& sink) {
    if (!sink.err.empty()) streams_.write_err(sink.err);
    if (!write_failed_ && !sink.out.empty() && !streams_.write_out(sink.out)) {
      write_failed_ = true;
    }
    sink.out.clear();
    sink.err.clear();
  }

  // The threads that compute chunks, taking the next queued chunk as they
  // finish one; the output was passed on up to here.
  void start_threads() {
    if (!flush()) return;
    if (!threads_.start(threads_wanted_, [this] { compute_chunks(); })) {
      usage_failure("cannot start the threads that compute the rows");
    }
  }

  void compute_chunks() {
    for (;;) {
      std::size_t k = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [this] { return !queue_.empty() || input_done_; });
        if (queue_.empty()) return;
        k = queue_.front();
        queue_.pop_front();
      }
      Slot& slot = slot_of(k);
      RowSink& sink = slot.sink;
      sink.spill = [this, &sink, k] { write_in_turn(k, sink); };
      const std::size_t first = slot.first_thickness;
      const std::size_t end = slot.end_thickness;
      CsvReader reader(
          [this, &sink, first, end](const CsvRecord& r) {
            compute_row(r, sink, first, end);
          },
          slot.chunk.first_line);
      reader.feed(slot.chunk.bytes);
      reader.finish();
      std::unique_lock<std::mutex> lock(mutex_);
      slot.state = Slot::State::kDone;
      write_ready(lock);
    }
  }

  // Chunk k's output so far, written once every chunk before it is: until
  // chunk k is done, no other thread writes.
  void write_in_turn(std::size_t k, RowSink& sink) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      freed_.wait(lock, [this, k] { return written_ == k; });
    }
    write_sink(sink);
  }

  // A sink's output and messages passed on, and the sink emptied.
  void pass_on(RowSink& sink) {
    if (!sink.err.empty()) streams_.write_err(sink.err);
    failed_ = failed_ || sink.failed;
    if (!stopped_ && !flush()) return;
    if (!stopped_ && !streams_.write_out(sink.out)) {
      usage_failure("cannot write the output");
    }
    sink.out.clear();
    sink.err.clear();
    sink.failed = false;
  }

  // The input has ended: the queued chunks are computed and written, and
  // the threads end.
  void finish_threads() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      freed_.wait(lock, [this] { return written_ == next_index_; });
      input_done_ = true;
    }
    work_.notify_all();
    threads_.join();
    if (write_failed_ && !stopped_) usage_failure("cannot write the output");
  }

  void read_header(const CsvRecord& r) {
    const std::string where =
        options_.file_name + ":" + std::to_string(r.line) + ": ";
    if (!r.problem.empty()) {
      usage_failure(where + "header: " + r.problem);
      return;
    }
    if (r.field_count > kMaxHeaderFields) {
      usage_failure(where + "header has " + std::to_string(r.field_count) +
                    " columns, more than " + std::to_string(kMaxHeaderFields));
      return;
    }
    settle_encoding(r);
    std::vector<std::string> names(r.fields.size());
    std::transform(
        r.fields.begin(), r.fields.end(), names.begin(),
        [this](const std::string& f) { return shown(f, encoding_); });
    const table::HeaderRules rules{options_.strict_columns,
                                   options_.thickness.has_value()};
    if (const std::optional<std::string> problem =
            table::read_header(names, rules, header_)) {
      usage_failure(where + *problem);
      return;
    }
    header_read_ = true;
    if (options_.on_header) options_.on_header(names);
    if (options_.format == OutputFormat::kCsv) {
      // The byte-order mark makes spreadsheet programs read the names as
      // UTF-8.
      out_ += "\xEF\xBB\xBF";
      columns_.append_header(out_);
    }
    if (header_.slab_field != kNoField && !check_) {
      check_ = core::SpanCheckInputs{};
    }
    if (check_ && check_->slab_mm == 0 && header_.slab_field == kNoField) {
      usage_failure(where + std::string(text::kTableNeedsSlab));
      return;
    }
    if (check_ && options_.format == OutputFormat::kCells) {
      usage_failure(where + std::string(text::kCheckNotInWorkbook));
      return;
    }
    if (check_) deck_io::append_check_input_cells(check_cells_, *check_);
    if (check_ && options_.format == OutputFormat::kCsv) {
      out_.resize(out_.size() - 2);  // the header's CR LF
      deck_io::append_check_header(out_);
      out_ += "\r\n";
    }
  }

  // The field's text, or empty when the table has no such column.
  std::string_view field(const CsvRecord& r, Input in) const {
    const std::size_t i = header_.field_of[static_cast<std::size_t>(in)];
    return i < r.fields.size() ? std::string_view(r.fields[i])
                               : std::string_view{};
  }

  // The text shown for a field: UTF-8, whatever the input's encoding.
  static std::string shown(std::string_view raw, InputEncoding encoding) {
    if (!has_high_byte(raw)) return std::string(raw);
    if (encoding != InputEncoding::kCp932 && is_valid_utf8(raw)) {
      return std::string(raw);
    }
    return text::cp932_to_utf8(raw);
  }

  // The first time a line holds a byte beyond ASCII, an undecided encoding
  // becomes UTF-8 if the line is valid UTF-8, code page 932 otherwise.
  void settle_encoding(std::string_view bytes) {
    if (encoding_ != InputEncoding::kAuto) return;
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(
            bytes.begin(), bytes.end(),
            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        bytes.begin());
    if (at == bytes.size()) return;
    const std::size_t start = bytes.rfind('\n', at);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    encoding_ = is_valid_utf8(bytes.substr(from, end - from))
                    ? InputEncoding::kUtf8
                    : InputEncoding::kCp932;
  }

  // The same for a row read by itself.
  void settle_encoding(const CsvRecord& r) {
    if (encoding_ != InputEncoding::kAuto) return;
    bool high = false;
    bool utf8 = true;
    for (const std::string& f : r.fields) {
      if (has_high_byte(f)) {
        high = true;
        utf8 = utf8 && is_valid_utf8(f);
      }
    }
    if (high) encoding_ = utf8 ? InputEncoding::kUtf8 : InputEncoding::kCp932;
  }

  // A problem's words as the error column gives them: in Japanese when
  // asked and the system has them.
  std::string_view shown_message(std::string_view en,
                                 std::string_view ja) const {
    return options_.japanese_messages && !ja.empty() ? ja : en;
  }

  // The row of a record whose deck was refused or faulted: its texts as
  // read, its dimensions if `q` is given, the problem's code and message
  // (naming the file, the line and the column).
  void error_row(const CsvRecord& r, const Problem& problem,
                 const DeckRequest* q, std::string_view sweep_t,
                 RowSink& sink) const {
    sink.failed = true;
    Problem shown_problem = problem;
    const std::string where =
        options_.file_name + ":" + std::to_string(r.line) + ": " +
        (sweep_t.empty() ? "" : "t " + std::string(sweep_t) + ": ") +
        (problem.fault ? problem.code + " " : std::string()) +
        // A sweep's thickness has no column: "t 40: H must be ...".
        (problem.field && !(problem.field == Input::kT && !sweep_t.empty())
             ? "column " +
                   std::string(deck_io::input_spec(*problem.field).key) + ": "
             : std::string());
    shown_problem.message = where + problem.message;
    const std::string row_message =
        where + std::string(shown_message(problem.message, problem.message_ja));
    // The texts as read, their control bytes escaped: the row is read on a
    // terminal too.
    const auto cell = [&](Input in) {
      return text::escaped_text(shown(field(r, in), sink.encoding));
    };
    const std::string family = cell(Input::kFamily);
    const std::string name = cell(Input::kName);
    const std::string kind = cell(Input::kKind);
    const std::string grade = cell(Input::kGrade);
    OutputRow row;
    if (q != nullptr) {
      row = evaluated_row(*q, sink.result);
      row.result = nullptr;
    } else {
      row.family = family;
      row.name = name;
      row.kind = kind;
      row.grade = grade;
    }
    row.line = r.line;
    const std::string message = shown_problem.message;
    shown_problem.message = row_message;
    row.error = &shown_problem;
    append(row, sink);
    sink.err += "deckprop: " + message + "\n";
  }

  // The row, and when the table is checked its check (none for a row
  // without figures: its check's columns empty).
  void append(const OutputRow& row, RowSink& sink,
              const RowCheck* check = nullptr) const {
    if (options_.format == OutputFormat::kJson) {
      append_json(sink.out, row, /*pretty=*/false);
      if (check_ && check != nullptr) {
        sink.out.resize(sink.out.size() - 2);  // "}\n"
        sink.out += ",\"check\":{";
        deck_io::append_check_members(sink.out, check->inputs, check->result,
                                      -1);
        sink.out += "}}\n";
      }
    } else if (options_.format == OutputFormat::kCells) {
      deck_io::append_cells(sink.out, columns_, row);
    } else {
      columns_.append_row(sink.out, row);
      if (check_) {
        sink.out.resize(sink.out.size() - 2);  // CR LF
        if (check == nullptr) {
          deck_io::append_check_row(sink.out, *check_, nullptr);
        } else {
          // The table's own inputs' cells are written once, not again for
          // every row.
          if (check->inputs.slab_mm == check_->slab_mm &&
              check->inputs.span_mm == check_->span_mm) {
            sink.out += check_cells_;
          } else {
            deck_io::append_check_input_cells(sink.out, check->inputs);
          }
          deck_io::append_check_result_cells(sink.out, check->result);
        }
        sink.out += "\r\n";
      }
    }
    // Messages count too: a sweep's refused thicknesses make more of them
    // than of output.
    if (sink.out.size() + sink.err.size() >= kSinkLimit && sink.spill) {
      sink.spill();
    }
  }

  // Reads the row's fields into the request through the deck reader; its
  // first problem when it refuses them.
  std::optional<Problem> read_row(const CsvRecord& r, InputEncoding encoding,
                                  DeckRequest& q) const {
    if (!r.problem.empty()) {
      return Problem{std::nullopt, "INPUT", r.problem, false};
    }
    if (r.field_count != header_.fields) {
      return Problem{std::nullopt, "INPUT",
                     "the row has " + std::to_string(r.field_count) +
                         " fields, the header " +
                         std::to_string(header_.fields),
                     false};
    }
    for (const std::size_t i : header_.nameless) {
      if (i < r.fields.size() &&
          !deck_io::blank_text(r.fields[i],
                               encoding == InputEncoding::kCp932)) {
        return Problem{std::nullopt, "INPUT",
                       "field " + std::to_string(i + 1) +
                           " holds text, but its column has no name",
                       false};
      }
    }
    deck_io::DeckTexts texts(encoding == InputEncoding::kCp932
                                 ? deck_io::TextEncoding::kCp932
                                 : deck_io::TextEncoding::kUtf8);
    for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
      if (header_.field_of[static_cast<std::size_t>(in.input)] != kNoField) {
        texts.set(in.input, field(r, in.input));
      }
    }
    std::vector<Problem> problems =
        deck_io::read_deck(texts, q, {options_.thickness.has_value()});
    if (problems.empty()) return std::nullopt;
    return std::move(problems.front());
  }

  // Evaluates the deck read and writes its row; `sweep_t`: the thickness
  // of a sweep's row as typed, "" otherwise.
  void computed_row(const CsvRecord& r, const DeckRequest& q,
                    std::string_view sweep_t, RowSink& sink) const {
    DeckResult& result = sink.result;
    evaluate(q, result);
    const std::optional<Problem> problem = deck_io::result_problem(result);
    if (problem && !problem->fault) {
      error_row(r, *problem, &q, sweep_t, sink);
      return;
    }
    OutputRow row = evaluated_row(q, result);
    row.line = r.line;
    Problem fault;
    if (problem) {
      sink.failed = true;
      fault = *problem;
      // A sweep's rows of one line differ in their thickness.
      const std::string where =
          options_.file_name + ":" + std::to_string(r.line) + ": " +
          (sweep_t.empty() ? "" : "t " + std::string(sweep_t) + ": ") +
          problem->code + " ";
      fault.message = where + std::string(shown_message(problem->message,
                                                        problem->message_ja));
      row.error = &fault;
      sink.err += "deckprop: " + where + problem->message + "\n";
    }
    if (!check_ || problem) {
      append(row, sink);
      return;
    }
    RowCheck check{*check_, {}};
    if (const std::optional<std::string> refused =
            read_row_check(r, check.inputs)) {
      Problem p{std::nullopt, "INPUT", *refused, false};
      error_row(r, p, &q, sweep_t, sink);
      return;
    }
    const core::SpanSectionOrFault section =
        deck_io::span_section_of(q, result);
    check.result.fault = section.fault;
    if (section.fault == core::Fault::kNone) {
      check.result = core::check_span(section.section, check.inputs);
    }
    if (check.result.fault != core::Fault::kNone) {
      sink.failed = true;
      const text::FaultMessage m = text::fault_message(check.result.fault);
      sink.err +=
          "deckprop: " + options_.file_name + ":" + std::to_string(r.line) +
          ": " + (sweep_t.empty() ? "" : "t " + std::string(sweep_t) + ": ") +
          "check: " + std::string(m.code) + " " + std::string(m.words) + "\n";
    }
    append(row, sink, &check);
  }

  // The row's slab and span over the table's check inputs; the problem's
  // words ("column slab: '-5' is not a positive number") if refused.
  std::optional<std::string> read_row_check(const CsvRecord& r,
                                            core::SpanCheckInputs& in) const {
    const auto cell = [&r](std::size_t i) {
      return i < r.fields.size() ? std::string_view(r.fields[i])
                                 : std::string_view{};
    };
    const std::string_view slab = cell(header_.slab_field);
    if (!deck_io::blank_text(slab)) {
      if (auto m = deck_io::read_positive(slab, in.slab_mm)) {
        return "column slab: " + *m;
      }
    } else if (in.slab_mm == 0) {
      return "column slab: " + std::string(text::kRowSlabRequired);
    }
    const std::string_view span = cell(header_.span_field);
    if (!deck_io::blank_text(span)) {
      float v = 0;
      if (auto m = deck_io::read_positive(span, v)) {
        return "column span: " + *m;
      }
      in.span_mm = v;
    }
    if (!in.span_mm && !in.fb_N_mm2 && !in.deflection_ratio &&
        !in.deflection_max_mm) {
      return std::string(text::kNoLimit);
    }
    return std::nullopt;
  }

  // The rows of record r; of a sweep, those of the thicknesses from `first`
  // up to `end` (a record refused is one row, the first piece's).
  void compute_row(const CsvRecord& r, RowSink& sink, std::size_t first,
                   std::size_t end) const {
    if (r.problem.empty() && only_separators(r, sink.encoding)) return;
    DeckRequest q;
    if (const std::optional<Problem> p = read_row(r, sink.encoding, q)) {
      if (first == 0) error_row(r, *p, nullptr, "", sink);
      return;
    }
    if (!options_.thickness) {
      computed_row(r, q, "", sink);
      return;
    }
    for (const Thickness& t :
         std::span<const Thickness>(thicknesses_).subspan(first, end - first)) {
      q.profile.t = t.value;
      const std::vector<Problem> broken = deck_io::rule_problems(q.profile);
      if (!broken.empty()) {
        error_row(r, broken.front(), &q, t.text, sink);
        continue;
      }
      computed_row(r, q, t.text, sink);
    }
  }

  const TableOptions& options_;
  const TableStreams& streams_;
  CsvColumns columns_;
  InputEncoding encoding_;
  std::vector<Thickness> thicknesses_;          // a sweep's
  std::optional<core::SpanCheckInputs> check_;  // the rows are checked
  std::string check_cells_;  // the CSV cells of check_'s inputs
  TableHeader header_;
  bool header_read_ = false;
  bool failed_ = false;
  bool stopped_ = false;
  int status_ = 0;
  std::string out_;
  RowSink header_sink_;  // the rows that end on the header's line
  std::size_t threads_wanted_;
  std::vector<Slot> slots_;
  // The chunks waiting for a thread, by index, and the index of the next
  // chunk to be written.
  std::mutex mutex_;
  std::condition_variable work_;  // a chunk was queued, or the input ended
  // A chunk was written and its slot freed: the reading thread waits for
  // a slot, a chunk that spills for its turn.
  std::condition_variable freed_;
  std::deque<std::size_t> queue_;
  bool input_done_ = false;
  std::size_t next_index_ = 0;
  std::size_t written_ = 0;
  bool writing_ = false;  // a thread is in write_ready
  std::atomic<bool> write_failed_ = false;
  WorkerThreads threads_;  // last: joined first
};

}  // namespace

int run_table(const TableOptions& options, const TableStreams& streams) {
  TableRun run(options, streams);
  return run.run();
}

}  // namespace table
