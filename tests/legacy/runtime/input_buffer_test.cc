#include "legacy/runtime/input_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/script_source.h"

namespace runtime {
namespace {

// Reads I2 answers one after another, as the menus do, until a failure;
// returns the values and the failure code.
struct Answers {
  std::vector<std::int32_t> values;
  IoCode failure = IoCode::kNone;
};

Answers answers(InputBuffer& buffer, int most = 10) {
  Answers out;
  for (int i = 0; i < most; ++i) {
    std::int32_t v = 0;
    IoCode code = take_field(buffer, kI2, v);
    if (code == IoCode::kNone) code = skip_rest_of_line(buffer);
    if (code != IoCode::kNone) {
      out.failure = code;
      break;
    }
    out.values.push_back(v);
  }
  return out;
}

using Values = std::vector<std::int32_t>;

TEST(InputBufferTest, FileServesOneLinePerAnswer) {
  ScriptSource source = ScriptSource::file("1\n2 extra\n3");  // no final LF
  InputBuffer buffer(source, InputKind::kFile);
  const Answers a = answers(buffer);
  EXPECT_EQ(a.values, (Values{1, 2, 3}));
  EXPECT_EQ(a.failure, IoCode::F6501);
}

TEST(InputBufferTest, LongLineIsSkippedAcrossRequests) {
  ScriptSource source =
      ScriptSource::file("1 " + std::string(300, 'x') + "\n2\n");
  InputBuffer buffer(source, InputKind::kFile);
  EXPECT_EQ(answers(buffer).values, (Values{1, 2}));
}

TEST(InputBufferTest, EndBytesOfAFile) {
  struct Case {
    const char* name;
    std::string bytes;
    Values values;
  };
  // A request that ends in Ctrl-Z CR LF ends the input at once, even when
  // it holds earlier lines: the check looks at the end of what came back.
  const Case cases[] = {
      {"Ctrl-Z after the last line", "1\n2\n\x1a", {1, 2}},
      {"NULs after the last line", std::string("1\n\0\0", 4), {1}},
      {"Ctrl-Z and CR LF end the request", "1\r\n2\x1a\r\n", {}},
      {"Ctrl-Z line in the next request",
       std::string(130, ' ') + "\n\x1a\r\n",
       {0}},
  };
  for (const Case& c : cases) {
    ScriptSource source = ScriptSource::file(c.bytes);
    InputBuffer buffer(source, InputKind::kFile);
    const Answers a = answers(buffer);
    EXPECT_EQ(a.values, c.values) << c.name;
    EXPECT_EQ(a.failure, IoCode::F6501) << c.name;
  }
}

TEST(InputBufferTest, StreamLineWrittenInPiecesStaysOneLine) {
  ScriptSource source = ScriptSource::pieces({"1", "2\n", "3\n"});
  InputBuffer buffer(source, InputKind::kStream);
  std::int32_t v = 0;
  ASSERT_EQ(take_field(buffer, kI2, v), IoCode::kNone);
  ASSERT_EQ(skip_rest_of_line(buffer), IoCode::kNone);
  EXPECT_EQ(v, 12);
  // The request stopped at the line end: the next line was not waited for.
  EXPECT_EQ(source.reads(), 2);
  EXPECT_EQ(answers(buffer).values, (Values{3}));
}

TEST(InputBufferTest, StreamEndBytesMakeTheNextRequestEmpty) {
  ScriptSource source = ScriptSource::pieces({"1\n\x1a"});
  InputBuffer buffer(source, InputKind::kStream);
  const Answers a = answers(buffer);
  EXPECT_EQ(a.values, (Values{1}));
  EXPECT_EQ(a.failure, IoCode::F6501);
}

TEST(InputBufferTest, StreamWithoutFinalLineEnd) {
  ScriptSource source = ScriptSource::pieces({"2"});
  InputBuffer buffer(source, InputKind::kStream);
  const Answers a = answers(buffer);
  EXPECT_EQ(a.values, (Values{2}));
  EXPECT_EQ(a.failure, IoCode::F6501);
}

TEST(InputBufferTest, TerminalLineEndsInLineFeedAlone) {
  ScriptSource source = ScriptSource::pieces({"2\n", "\x1a\n"});
  InputBuffer buffer(source, InputKind::kTerminal);
  const Answers a = answers(buffer);
  EXPECT_EQ(a.values, (Values{2}));
  EXPECT_EQ(a.failure, IoCode::F6501);
}

// A typed line ends in a single LF: only a Ctrl-Z just before it ends the
// input; a Ctrl-Z anywhere else (typed as Ctrl-V Ctrl-Z) is one of the
// line's bytes, read as the field reads any byte.
TEST(InputBufferTest, TerminalCtrlZInsideALineIsAByte) {
  struct Case {
    const char* typed;
    Field field;
    IoCode failure;
    std::string text;  // an A field's value
  };
  const Case cases[] = {
      {"\x1a"
       "3\n",
       kI2, IoCode::F6101, ""},
      {"ab\x1a"
       "c\n",
       kA20, IoCode::kNone,
       "ab\x1a"
       "c" +
           std::string(16, ' ')},
      {"\x1ax\n", kA20, IoCode::kNone, "\x1ax" + std::string(18, ' ')},
      {"DE\x1aK\n", kA4, IoCode::kNone, "DE\x1aK"},
      {"3\x1a\n", kI2, IoCode::F6501, ""},
      {"\x1a\n", kA4, IoCode::F6501, ""},
      {"DE\x1a\n", kA4, IoCode::F6501, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
    ScriptSource source = ScriptSource::pieces({c.typed});
    InputBuffer buffer(source, InputKind::kTerminal);
    IoCode code = IoCode::kNone;
    if (c.field.kind == FieldKind::kInteger) {
      std::int32_t v = 0;
      code = take_field(buffer, c.field, v);
    } else {
      std::string value(static_cast<std::size_t>(c.field.width), '?');
      code = take_field(buffer, c.field, std::span<char>(value));
      if (code == IoCode::kNone) {
        EXPECT_EQ(value, c.text);
      }
    }
    EXPECT_EQ(code, c.failure);
  }
}

TEST(InputBufferTest, TerminalEndOfInputKey) {
  // Ctrl-D on an empty line: the read returns nothing.
  ScriptSource source = ScriptSource::pieces({});
  InputBuffer buffer(source, InputKind::kTerminal);
  EXPECT_EQ(answers(buffer).failure, IoCode::F6501);
}

TEST(InputBufferTest, TerminalLongLineIsStillOneAnswer) {
  ScriptSource source =
      ScriptSource::pieces({"3 " + std::string(300, 'y') + "\n", "1\n"});
  InputBuffer buffer(source, InputKind::kTerminal);
  EXPECT_EQ(answers(buffer).values, (Values{3, 1}));
}

TEST(InputBufferTest, TerminalTextEndedByEndOfInputKey) {
  // Text and Ctrl-D: the line has no LF, and one is supplied.
  ScriptSource source = ScriptSource::pieces({"2"});
  InputBuffer buffer(source, InputKind::kTerminal);
  const Answers a = answers(buffer);
  EXPECT_EQ(a.values, (Values{2}));
  EXPECT_EQ(a.failure, IoCode::F6501);
}

TEST(InputBufferTest, RejectedRequest) {
  class Failing : public ByteSource {
    long read(char*, std::size_t) override { return -1; }
    void move_back(std::size_t) override {}
  } source;
  InputBuffer buffer(source, InputKind::kFile);
  EXPECT_EQ(answers(buffer).failure, IoCode::F6500);
}

}  // namespace
}  // namespace runtime
