#include "legacy/runtime/record_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/output_unit.h"

namespace runtime {
namespace {

// Layouts in static storage, written from a compiled template, and the same
// elements copied to the stack, written element by element.
// clang-format off
constexpr Element kReportLike[] = {
    lit("0"), nX(8), lit("IX:  "), nX(4), Fw(8, 4), nX(5), lit("IX: "),
    Fw(8, 4), nX(2), lit("(cm4)"), kSlash,
    lit(" "), nX(6), lit("種類："), nX(2), Aw(20), nX(3), kSlash, kSlash,
    lit("1"), Fw(6, 2), Aw(4), Fw(5, 0), nX(9)};
constexpr Element kPromptLike[] = {lit("  板厚 t(mm): "), kKeepLine};
constexpr Element kEmptyRecords[] = {nX(3), kSlash, kSlash};
constexpr Element kBlankAlone[] = {nX(3)};
constexpr Element kFieldFirst[] = {Fw(8, 4), kSlash, Aw(0), lit("0"), Fw(8, 4)};
// clang-format on
constexpr auto kJoined =
    join(kReportLike, kEmptyRecords, kBlankAlone, kReportLike, kPromptLike);
constexpr auto kJoinedFieldFirst = join(kBlankAlone, kFieldFirst);

class RecordWriterTest : public ::testing::Test {
 protected:
  std::string take() {
    std::string bytes = sink_.bytes();
    sink_.clear();
    return bytes;
  }
  StringSink sink_;
  OutputUnit unit_{sink_, "CON"};
};

TEST(AdvanceTest, CarriageControlTable) {
  struct Case {
    char cc;
    bool line_open;
    std::string_view advance;
  };
  // clang-format off
  const Case cases[] = {
      {'1', true,  "\r\n\f\b \r"}, {'1', false, "\r\n\f\b \r"},
      {'0', true,  "\r\n\r\n"},    {'0', false, "\r\n"},
      {'+', true,  "\r"},          {'+', false, "\r"},
      {' ', true,  "\r\n"},        {' ', false, ""},
      {'X', true,  "\r\n"},        {'X', false, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(advance_for(c.cc, c.line_open), c.advance)
        << "'" << c.cc << "' open=" << c.line_open;
  }
}

TEST_F(RecordWriterTest, FirstOutputIsTheScreenClearAlone) {
  write_strings(unit_, {"\x1b", "[2J"});
  EXPECT_EQ(take(), "\x1b[2J");
  EXPECT_TRUE(unit_.line_open);
  static constexpr Element kBox[] = {lit("0"), nX(1), lit("***")};
  write_layout<kBox>(unit_);
  EXPECT_EQ(take(), "\r\n\r\n ***");
}

TEST_F(RecordWriterTest, TrailingBlanksOfARecordAreDropped) {
  static constexpr Element kLayout[] = {lit(" "), nX(2),    lit("A"), nX(5),
                                        kSlash,   lit(" "), nX(3)};
  write_layout<kLayout>(unit_);
  // The second record holds only its carriage control.
  EXPECT_EQ(take(), "  A\r\n");
  close_unit(unit_);
  EXPECT_EQ(take(), "\r\n");
}

TEST_F(RecordWriterTest, ThreeEmptyRecordsAfterTheLastLine) {
  static constexpr Element kGroove[] = {lit(" "), lit("A2"), kSlash, kSlash,
                                        kSlash};
  write_layout<kGroove>(unit_);
  EXPECT_EQ(take(), "A2\r\n\r\n\r\n");
  close_unit(unit_);
  EXPECT_EQ(take(), "\r\n");
  EXPECT_FALSE(unit_.line_open);
}

TEST_F(RecordWriterTest, FieldsAreRightAlignedOrCut) {
  static constexpr Element kLayout[] = {lit(" "),  lit("["), Aw(6),
                                        lit("]["), Aw(3),    lit("]["),
                                        Fw(6, 2),  lit("]")};
  write_layout<kLayout>(unit_, std::string_view("ab"),
                        std::string_view("abcdef"), 0.125f);
  EXPECT_EQ(take(), "[    ab][abc][   .13]");
}

TEST_F(RecordWriterTest, PendingBlanksComeBeforeAField) {
  static constexpr Element kLayout[] = {lit(" "), nX(2), Fw(5, 1)};
  write_layout<kLayout>(unit_, -1.25f);
  EXPECT_EQ(take(), "   -1.3");
}

TEST_F(RecordWriterTest, PageEjectEvenWithNoOpenLine) {
  static constexpr Element kHeading[] = {lit("1"), nX(6), lit("H")};
  write_layout<kHeading>(unit_);
  EXPECT_EQ(take(), "\r\n\f\b \r      H");
}

TEST_F(RecordWriterTest, ListWriteOfAQuestionOnAnOpenLine) {
  unit_.line_open = true;
  write_strings(unit_, {" 計算結果は、印字しますか？"});
  const std::string question = " 計算結果は、印字しますか？";
  ASSERT_EQ(question.size(), 27u);
  EXPECT_EQ(take(), "\r\n" + question);
}

TEST_F(RecordWriterTest, PromptKeepsTheLineForTheKeyboard) {
  static constexpr Element kPrompt[] = {lit("  板厚 t(mm): "), kKeepLine};
  after_keyboard_read(unit_);
  write_strings(unit_);  // the empty record before a prompt
  EXPECT_EQ(take(), "");
  write_layout<kPrompt>(unit_);
  EXPECT_EQ(take(), "\r\n 板厚 t(mm): ");
  EXPECT_TRUE(unit_.line_continued);
  before_keyboard_read(unit_);
  EXPECT_EQ(take(), "");  // the answer is typed right after the prompt
  after_keyboard_read(unit_);
  EXPECT_FALSE(unit_.line_open);
  EXPECT_FALSE(unit_.line_continued);
}

TEST_F(RecordWriterTest, ReadAfterAnOrdinaryRecordStartsAFreshLine) {
  write_strings(unit_, {"x"});
  before_keyboard_read(unit_);
  EXPECT_EQ(take(), "x\r\n");
  EXPECT_TRUE(unit_.line_open);  // the read's Enter clears it, not the hook
}

// Without keyboard hooks (input redirected) the empty record after a prompt
// is written on the prompt's line, as its one blank.
TEST_F(RecordWriterTest, EmptyRecordContinuesAPromptLine) {
  static constexpr Element kPrompt[] = {lit("  H: "), kKeepLine};
  write_layout<kPrompt>(unit_);
  write_strings(unit_);
  write_layout<kPrompt>(unit_);
  EXPECT_EQ(take(), " H:  \r\n H: ");
}

TEST_F(RecordWriterTest, ListRecordsHoldAtMost79Bytes) {
  const std::string a(40, 'a'), b(38, 'b'), c(39, 'c');
  write_strings(unit_, {a, b});  // 78 bytes: one record
  EXPECT_EQ(take(), a + b);
  write_strings(unit_, {a, c});  // 79 bytes: filled, then a new record
  EXPECT_EQ(take(), "\r\n" + a + c + "\r\n");
  const std::string long_string(100, 'z');
  write_strings(unit_, {long_string});
  EXPECT_EQ(take(),
            "\r\n" + std::string(79, 'z') + "\r\n" + std::string(21, 'z'));
}

TEST_F(RecordWriterTest, LongRecordGoesOutIn132BytePieces) {
  const std::string text(200, 'q');
  const Element layout[] = {lit("0"), lit(text)};
  unit_.line_open = true;
  interpret_layout(unit_, layout, {});
  // The first piece is the full buffer with its carriage control; the rest
  // follows as plain text.
  EXPECT_EQ(take(), "\r\n\r\n" + std::string(131, 'q') + std::string(69, 'q'));
  unit_.line_continued = true;
  interpret_layout(unit_, layout, {});
  EXPECT_EQ(take(), "0" + text);
}

// Writes kLayout compiled, with its texts kept from one write to the next,
// and interpreted from a copy on the stack, four times: the values, the
// same again, the other values, the first again.
template <const auto& kLayout, class... V>
void expect_compiled_as_interpreted(const std::tuple<V...>& values,
                                    const std::tuple<V...>& other_values) {
  // The compiled form is written into held output: a roomy buffer, one that
  // must be passed on first, and one the layout does not fit at all.
  for (const std::size_t held :
       {std::size_t{4096}, std::size_t{150}, std::size_t{20}}) {
    for (const bool open : {false, true}) {
      for (const bool continued : {false, true}) {
        OutputGroup held_output;
        StringSink compiled_sink, interpreted_sink;
        OutputUnit compiled(compiled_sink, "CON"),
            interpreted(interpreted_sink, "CON");
        std::vector<char> buffer(held);
        compiled.hold_output(buffer, held_output);
        compiled.line_open = interpreted.line_open = open;
        compiled.line_continued = interpreted.line_continued = continued;
        const Layout elements = layout_compiler::elements_of(kLayout);
        const std::vector<Element> on_stack(elements.begin(), elements.end());
        KeptLayout<kLayout> kept;
        for (int round = 0; round < 4; ++round) {
          const std::tuple<V...>& these = round == 2 ? other_values : values;
          std::apply([&](const V&... v) { kept.write(compiled, v...); }, these);
          std::apply(
              [&](const V&... v) {
                const FieldValue list[] = {FieldValue(v)..., 0.0f};
                interpret_layout(interpreted, on_stack,
                                 std::span(list, sizeof...(V)));
              },
              these);
          compiled.flush();
          EXPECT_EQ(compiled_sink.bytes(), interpreted_sink.bytes())
              << "held " << held << " open " << open << " continued "
              << continued << " round " << round;
          EXPECT_EQ(compiled.line_open, interpreted.line_open);
          EXPECT_EQ(compiled.line_continued, interpreted.line_continued);
        }
      }
    }
  }
}

TEST_F(RecordWriterTest, CompiledLayoutsWriteWhatInterpretedOnesDo) {
  using std::string_view;
  // The first number the same, then zeros of either sign and other values.
  expect_compiled_as_interpreted<kReportLike>(
      std::tuple{30.8241f, -28.0525f, string_view("SD-75"), 123456.0f,
                 string_view("ABCDEFG"), 0.5f},
      std::tuple{30.8241f, -0.0f, string_view("SD-75"), -123456.0f,
                 string_view("XYZ"), 0.0f});
  expect_compiled_as_interpreted<kPromptLike>(std::tuple{}, std::tuple{});
  expect_compiled_as_interpreted<kEmptyRecords>(std::tuple{}, std::tuple{});
  expect_compiled_as_interpreted<kBlankAlone>(std::tuple{}, std::tuple{});
  expect_compiled_as_interpreted<kFieldFirst>(
      std::tuple{30.8241f, string_view("A"), -0.5f},
      std::tuple{0.0f, string_view("A"), -0.5f});
}

// Values that do not match a layout built at run time are refused, never
// read past; a layout known at compile time does not compile with them.
TEST_F(RecordWriterTest, InterpretedLayoutRefusesValuesThatDoNotMatch) {
  const Element layout[] = {lit(" "), Fw(8, 4), Aw(3)};
  const FieldValue one_short[] = {1.5f};
  const FieldValue swapped[] = {std::string_view("ABC"), 1.5f};
  const FieldValue one_more[] = {1.5f, std::string_view("ABC"), 2.5f};
  const FieldValue right[] = {1.5f, std::string_view("ABC")};
  EXPECT_THROW(interpret_layout(unit_, layout, one_short),
               std::invalid_argument);
  EXPECT_THROW(interpret_layout(unit_, layout, swapped), std::invalid_argument);
  EXPECT_THROW(interpret_layout(unit_, layout, one_more),
               std::invalid_argument);
  EXPECT_EQ(take(), "");
  interpret_layout(unit_, layout, right);
  EXPECT_EQ(take(), "  1.5000ABC");
  static_assert(
      layout_compiler::Compiled<kReportLike>::matches<
          float, float, std::string_view, float, std::string_view, float>());
  static_assert(!layout_compiler::Compiled<kReportLike>::matches<
                float, float, std::string_view, float, std::string_view>());
  static_assert(!layout_compiler::Compiled<kReportLike>::matches<
                float, float, float, float, std::string_view, float>());
}

TEST_F(RecordWriterTest, JoinedLayoutsWriteWhatTheirPartsDo) {
  const std::string_view name("SD-75");
  const std::string_view kind("ABCDEFG");
  for (const bool open : {false, true}) {
    for (const bool continued : {false, true}) {
      OutputGroup held_output;
      StringSink joined_sink, parts_sink;
      OutputUnit joined(joined_sink, "CON"), parts(parts_sink, "CON");
      char buffer[4096];
      joined.hold_output(buffer, held_output);
      joined.line_open = parts.line_open = open;
      joined.line_continued = parts.line_continued = continued;
      write_layout<kJoined>(joined, 30.8241f, -28.0525f, name, 123456.0f, kind,
                            0.5f, 30.8241f, -28.0525f, name, 123456.0f, kind,
                            0.5f);
      write_layout<kJoinedFieldFirst>(joined, 30.8241f, std::string_view("A"),
                                      -0.5f);
      joined.flush();
      write_layout<kReportLike>(parts, 30.8241f, -28.0525f, name, 123456.0f,
                                kind, 0.5f);
      write_layout<kEmptyRecords>(parts);
      write_layout<kBlankAlone>(parts);
      write_layout<kReportLike>(parts, 30.8241f, -28.0525f, name, 123456.0f,
                                kind, 0.5f);
      write_layout<kPromptLike>(parts);
      write_layout<kBlankAlone>(parts);
      write_layout<kFieldFirst>(parts, 30.8241f, std::string_view("A"), -0.5f);
      EXPECT_EQ(joined_sink.bytes(), parts_sink.bytes())
          << "open " << open << " continued " << continued;
      EXPECT_EQ(joined.line_open, parts.line_open);
      EXPECT_EQ(joined.line_continued, parts.line_continued);
    }
  }
}

// The empty record and a notice go into held output their own way; what
// comes out is what an unheld unit writes, in a roomy buffer, one that must
// be passed on first and one they do not fit.
TEST(HeldRecordsTest, EmptyRecordsAndNoticesWriteWhatUnheldOnesDo) {
  for (const std::size_t held :
       {std::size_t{4096}, std::size_t{12}, std::size_t{3}}) {
    for (const bool open : {false, true}) {
      for (const bool continued : {false, true}) {
        OutputGroup held_output;
        StringSink held_sink, unheld_sink;
        OutputUnit held_unit(held_sink, "CON"), unheld(unheld_sink, "CON");
        std::vector<char> buffer(held);
        held_unit.hold_output(buffer, held_output);
        for (OutputUnit* unit : {&held_unit, &unheld}) {
          unit->line_open = open;
          unit->line_continued = continued;
          write_strings(*unit);
          write_notice(*unit, "Pause - enter a blank line.");
          write_layout<kPromptLike>(*unit);
          write_notice(*unit, "Stop");
          write_strings(*unit);
          write_strings(*unit);
        }
        held_unit.flush();
        EXPECT_EQ(held_sink.bytes(), unheld_sink.bytes())
            << "held " << held << " open " << open << " continued "
            << continued;
        EXPECT_EQ(held_unit.line_open, unheld.line_open);
        EXPECT_EQ(held_unit.line_continued, unheld.line_continued);
      }
    }
  }
}

TEST_F(RecordWriterTest, NoticesLeaveTheLineState) {
  write_notice(unit_, "Stop");
  EXPECT_EQ(take(), "Stop\r\n");
  EXPECT_FALSE(unit_.line_open);
  unit_.line_open = true;
  unit_.line_continued = true;
  write_notice(unit_, "Stop");
  EXPECT_EQ(take(), "\r\nStop\r\n");
  EXPECT_TRUE(unit_.line_open);
  EXPECT_TRUE(unit_.line_continued);
}

}  // namespace
}  // namespace runtime
