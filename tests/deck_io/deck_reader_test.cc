// The deck reader: named texts read as the dialogue reads its answers,
// what users type normalised, profiles that cannot be decks refused.
#include "deck_io/deck_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "deck_io/deck_request.h"
#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/script_source.h"
#include "text/utf8.h"

namespace deck_io {
namespace {

// The float that the dialogue's F10.0 field reads from the typed line.
float dialogue_reads(const std::string& typed, text::IoCode& code) {
  // The line end closes the typed line, and the runtime then reads it with the same F10.0 field as
  // the dialogue, which makes this the reference for read_dimension.
  runtime::ScriptSource source = runtime::ScriptSource::file(typed + "\n");
  runtime::InputBuffer buffer(source, runtime::InputKind::kFile);
  float value = -1;
  code = runtime::take_field(buffer, runtime::kF10_0, value);
  return value;
}

// Equal bytes are a stricter demand than ==, which would let 0 pass for -0.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReadDimensionTest, TheDialoguesFloatBitForBit) {
  // Every text that fits the field: the same float, or the same code.
  // clang-format off
  const char* const texts[] = {
      "1.2", "12D-1", "1.2E0", ".12E+1", "0.8", "600", "6E2", "75.", " 1 1 8",
      "\t58", "0000000025", "2.5E1", "-3", "+4.5", "1E-38", "3.4E38",
      "0.1", "0.30000001", "123456.789", "1.5+2", "2-1", ".", "+", "1D", "1.2.3",
      "1..2", "..2", "1E39", "abc", "1 .5", "1e0", "7.",
  };
  // clang-format on
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    text::IoCode code;
    const float expected = dialogue_reads(t, code);
    float got = -2;
    // An empty optional means success, so !problem has to agree with the dialogue's kNone. As the
    // dialogue's float starts at -1 and this one at -2, a float that was never stored shows up as
    // a mismatch.
    const std::optional<Problem> problem = read_dimension(t, got);
    EXPECT_EQ(!problem, code == text::IoCode::kNone)
        << (problem ? problem->message : "");
    if (!problem) {
      EXPECT_TRUE(same_bits(got, expected)) << got << " vs " << expected;
    } else {
      // A text that the dialogue cannot read carries the dialogue's own number after an F, for
      // example F6103; refusals that the dialogue does not make have the code INPUT instead.
      EXPECT_EQ(problem->code, "F" + std::to_string(static_cast<int>(code)));
      EXPECT_NE(
          problem->message.find(std::string("'") + t + "' is not a number"),
          std::string::npos);
    }
  }
}

TEST(ReadDimensionTest, WorkedValues) {
  struct Case {
    const char* text;
    float value;
  };
  // Also as a Japanese input method gives them: full-width digits, point,
  // minus and letters, ideographic blanks, the kana-mode minus and stop.
  const Case cases[] = {
      {"1.2", 1.2f},        {"12D-1", 1.2f},
      {"1.2E0", 1.2f},      {"  600", 600},
      {"75.", 75},          {"0.044", 0.044f},
      {"１．２", 1.2f},     {"　1.2　", 1.2f},
      {"１２Ｄ－１", 1.2f}, {"１２ｄ−１", 1.2f},
      {"６００", 600},      {"１。２", 1.2f},
      {"１２Ｄー１", 1.2f}, {"０．０４４", 0.044f},
  };
  // The field's ten bytes are counted after normalising: "０．０４４" is 15 bytes of UTF-8 as typed,
  // but five once its characters are narrow, and so it is accepted.
  for (const Case& c : cases) {
    float v = 0;
    ASSERT_FALSE(read_dimension(c.text, v).has_value()) << c.text;
    EXPECT_TRUE(same_bits(v, c.value)) << c.text;
  }
}

// Two different refusals: a comma within the first ten bytes ends the number, and the message
// tells what the dialogue would have read up to there; text beyond the ten bytes runs past the
// field. In "1234567890,5" the comma is byte 11, so the second one applies.
TEST(ReadDimensionTest, TextTheDialogueWouldDropIsAnError) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "empty"},
      {"   ", "empty"},
      {"　", "empty"},
      // The dialogue's field ends at a comma, which is no decimal point.
      {"1,5",
       "'1,5': a comma ends the number, it is not a decimal point (the "
       "dialogue reads '1')"},
      {"1.2,3", "'1.2,3': a comma ends the number"},
      {" 1.2 ,3", "(the dialogue reads '1.2')"},
      {",5", "(the dialogue reads a blank field)"},
      {"１，５", "'１，５': a comma ends the number"},  // quoted as typed
      // Ten bytes and more.
      {"12345678901",
       "'12345678901' runs past the dimension's field of 10 "
       "bytes"},  // the dialogue reads 1234567890
      {"  1.23456789", "runs past"},
      {"1234567890,5", "runs past"},  // the comma is past the field
  };
  for (const Case& c : cases) {
    float v = 0;
    const std::optional<Problem> p = read_dimension(c.text, v);
    // The assertion stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(p.has_value()) << c.text;
    EXPECT_EQ(p->code, "INPUT");
    // A part of the message is enough, so the short cases need not repeat the full wording.
    EXPECT_NE(p->message.find(c.message), std::string::npos) << p->message;
  }
  // Blanks after the field are no text.
  float v = 0;
  // The text is longer than the field, but only blanks lie beyond it, so nothing would be lost.
  EXPECT_FALSE(read_dimension("1.2          ", v).has_value());
  EXPECT_EQ(v, 1.2f);
}

// The worked steel deck's texts, with some changed or taken away.
struct Texts {
  // Replaces a worked text or adds an input that the worked deck leaves out, such as the name or
  // the grade.
  std::map<Input, std::string> changed;
  // Taken away after the changes, so an input named in both ends up absent. Absent is not the same
  // as empty: a missing W is "required", an empty one is "empty".
  std::vector<Input> absent;
  // Holds for all texts of the deck; the worked ones are plain ASCII and read the same in either
  // encoding.
  TextEncoding encoding = TextEncoding::kUtf8;
};

// Only the inputs a steel deck must have. Kind, name and grade are left out, so that tests built
// on this also cover their defaults.
std::map<Input, std::string> worked_texts() {
  return {{Input::kFamily, "steel"}, {Input::kT, "1.2"},  {Input::kW, "600"},
          {Input::kH, "75"},         {Input::kB0, "200"}, {Input::kB1, "118"},
          {Input::kB2, "58"},        {Input::kF0, "20"},  {Input::kD, "25"}};
}

std::vector<Problem> read(const Texts& t, DeckRequest& deck) {
  // DeckTexts refers to the strings instead of copying them, so this map has to live until
  // read_deck has returned. That is why the merged texts are held in a local and not passed as
  // temporaries.
  std::map<Input, std::string> all = worked_texts();
  for (const auto& [in, text] : t.changed) all[in] = text;
  for (Input in : t.absent) all.erase(in);
  DeckTexts texts(t.encoding);
  for (const auto& [in, text] : all) texts.set(in, text);
  return read_deck(texts, deck);
}

// Without a kind the deck is a DECK; without a name and a grade those fields hold blanks over
// their full 20 and 6 bytes, as the dialogue stores them.
TEST(ReadDeckTest, TheWorkedDeck) {
  DeckRequest deck;
  ASSERT_TRUE(read({}, deck).empty());
  EXPECT_EQ(deck.family, Family::kSteel);
  EXPECT_EQ(core::as_text(deck.profile.kind), "DECK");
  EXPECT_EQ(core::as_text(deck.profile.name), std::string(20, ' '));
  EXPECT_EQ(core::as_text(deck.profile.grade), std::string(6, ' '));
  // In the order of core::Dimension, since the loop turns the index into that enum: t, W, H, B0,
  // B1, B2, F0, D. A change in the enum's order must be followed here.
  const float expected[] = {1.2f, 600, 75, 200, 118, 58, 20, 25};
  for (std::size_t d = 0; d < core::kDimensionCount; ++d) {
    EXPECT_TRUE(same_bits(
        core::dimension_value(deck.profile, static_cast<core::Dimension>(d)),
        expected[d]));
  }
}

// Each way a user may type an input that the reader takes, and what it
// reads.
TEST(ReadDeckTest, WhatUsersTypeIsNormalised) {
  // A case gives only the results that its texts may alter; t and H stand for the dimensions, and
  // the rest stay as in the worked deck.
  struct Case {
    Texts texts;
    Family family;
    std::string_view kind;
    std::string_view grade;  // stored, blank-filled
    float Teq;
    float t;
    float H;
  };
  // Laid over the worked steel texts by read, these two are all it takes to make the deck a coated
  // one.
  const std::map<Input, std::string> coated = {{Input::kFamily, "coated"},
                                               {Input::kGrade, "ZPK80"}};
  // Works on copies, so the coated texts stay as they are for the next case; where both maps have
  // an input, the second one wins.
  const auto with = [](std::map<Input, std::string> a,
                       std::map<Input, std::string> b) {
    for (const auto& [k, v] : b) a[k] = v;
    return Texts{a, {}, TextEncoding::kUtf8};
  };
  // Family, kind and grade are folded in case and width, and blanks around a kind are dropped. An
  // empty kind counts as absent and gives DECK, and an empty grade is accepted for steel. The
  // grade is stored in upper case, so "ｚｐｋ２００" becomes "ZPK200" with Teq 0.111.
  const Case cases[] = {
      {{{{Input::kT, "１．２"}, {Input::kH, "７５"}}},
       Family::kSteel,
       "DECK",
       "      ",
       0,
       1.2f,
       75},
      {{{{Input::kT, "　１２Ｄ－１　"}}},
       Family::kSteel,
       "DECK",
       "      ",
       0,
       1.2f,
       75},
      {{{{Input::kFamily, "Steel"}, {Input::kKind, "keys"}}},
       Family::kSteel,
       "KEYS",
       "      ",
       0,
       1.2f,
       75},
      {{{{Input::kFamily, "ＳＴＥＥＬ"}, {Input::kKind, "ｄｅｃｋ"}}},
       Family::kSteel,
       "DECK",
       "      ",
       0,
       1.2f,
       75},
      {{{{Input::kKind, ""}}}, Family::kSteel, "DECK", "      ", 0, 1.2f, 75},
      {{{{Input::kKind, " KEYS "}}},
       Family::kSteel,
       "KEYS",
       "      ",
       0,
       1.2f,
       75},
      {{{{Input::kGrade, ""}}}, Family::kSteel, "DECK", "      ", 0, 1.2f, 75},
      {with(coated, {}), Family::kCoated, "DECK", "ZPK80 ", 0.044f, 1.2f, 75},
      {with(coated, {{Input::kGrade, "zpk80"}}), Family::kCoated, "DECK",
       "ZPK80 ", 0.044f, 1.2f, 75},
      {with(coated,
            {{Input::kGrade, "ｚｐｋ２００"}, {Input::kFamily, "COATED"}}),
       Family::kCoated, "DECK", "ZPK200", 0.111f, 1.2f, 75},
      // Code page 932 bytes of "１．２" and "ｋｅｙｓ".
      {{{{Input::kT, "\x82\x50\x81\x44\x82\x51"},
         {Input::kKind, "\x82\x8B\x82\x85\x82\x99\x82\x93"}},
        {},
        TextEncoding::kCp932},
       Family::kSteel,
       "KEYS",
       "      ",
       0,
       1.2f,
       75},
  };
  for (const Case& c : cases) {
    DeckRequest deck;
    const std::vector<Problem> problems = read(c.texts, deck);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.front().message;
    EXPECT_EQ(deck.family, c.family);
    EXPECT_EQ(core::as_text(deck.profile.kind), c.kind);
    EXPECT_EQ(core::as_text(deck.profile.grade), c.grade);
    // Steel decks must come out with Teq 0; a coated deck takes its value from the grade.
    EXPECT_EQ(deck.Teq, c.Teq);
    EXPECT_TRUE(same_bits(deck.profile.t, c.t)) << deck.profile.t;
    EXPECT_TRUE(same_bits(deck.profile.H, c.H)) << deck.profile.H;
  }
}

// The deck keeps the name twice: shown_name is UTF-8 without the trailing blank, profile.name is
// code page 932 filled up to 20 bytes. Here that is 8 bytes of kana, 4 for " 75 " and 8 blanks of
// fill.
TEST(ReadDeckTest, NamesInEitherEncoding) {
  DeckRequest deck;
  ASSERT_TRUE(read({{{Input::kName, "サンプル 75 "}}}, deck).empty());
  EXPECT_EQ(deck.shown_name, "サンプル 75");
  EXPECT_EQ(core::as_text(deck.profile.name),
            "\x83\x54\x83\x93\x83\x76\x83\x8B 75 " + std::string(8, ' '));
  // The same name given as code page 932 bytes must lead to the same UTF-8 shown_name, whatever
  // the encoding of the input.
  ASSERT_TRUE(read({{{Input::kName, "\x83\x54\x83\x93\x83\x76\x83\x8B"}},
                    {},
                    TextEncoding::kCp932},
                   deck)
                  .empty());
  EXPECT_EQ(deck.shown_name, "サンプル");
  // A name is kept as typed: full-width letters stay.
  ASSERT_TRUE(read({{{Input::kName, "ＤＰ"}}}, deck).empty());
  // Unlike a dimension, a kind or a grade, a name is not narrowed, because its letters are the
  // user's own wording.
  EXPECT_EQ(deck.shown_name, "ＤＰ");
}

// Each refusal: the input it is about, its code and its words.
TEST(ReadDeckTest, WhatCannotBeADeckIsRefused) {
  // Each case breaks a single thing in a deck that is otherwise readable, so the loop can demand
  // exactly one problem and check which input it names.
  struct Case {
    Texts texts;
    Input field;
    std::string_view code;
    std::string_view message;
  };
  // The grade is deliberately left out: used alone, this makes a coated deck that lacks its
  // required grade.
  const std::map<Input, std::string> coated = {{Input::kFamily, "coated"}};
  // clang-format off
  const Case cases[] = {
      {{{}, {Input::kFamily}}, Input::kFamily, "INPUT", "required"},
      {{{{Input::kFamily, "wooden"}}}, Input::kFamily, "INPUT", "'wooden' is not steel or coated"},
      {{{{Input::kKind, "DECKS"}}}, Input::kKind, "INPUT", "'DECKS' is not DECK or KEYS"},
      {{{{Input::kKind, "KEY"}}}, Input::kKind, "INPUT", "'KEY' is not DECK or KEYS"},
      {{{{Input::kT, "..2"}}}, Input::kT, "F6102", "'..2' is not a number (F6102 invalid REAL: two decimal points)"},
      {{{{Input::kT, "1.2x"}}}, Input::kT, "F6103", "'1.2x' is not a number (F6103 invalid REAL)"},
      {{{{Input::kW, ""}}}, Input::kW, "INPUT", "empty"},
      {{{}, {Input::kD}}, Input::kD, "INPUT", "required"},
      {{{{Input::kT, std::string("1\0", 2)}}}, Input::kT, "INPUT", "holds a NUL byte"},
      {{{{Input::kT, "0"}}}, Input::kT, "INPUT", "t must be more than 0"},
      {{{{Input::kH, "-75"}}}, Input::kH, "INPUT", "H must be more than 0"},
      {{{{Input::kH, "－７５"}}}, Input::kH, "INPUT", "H must be more than 0"},
      {{{{Input::kB0, "0"}}}, Input::kB0, "INPUT", "B0 must be more than 0"},
      {{{{Input::kW, "-600"}}}, Input::kW, "INPUT", "W must be 0 or more"},
      {{{{Input::kD, "-1"}}}, Input::kD, "INPUT", "D must be 0 or more"},
      {{{{Input::kB1, "200"}}}, Input::kB1, "INPUT", "B1 must be less than B0: a groove is narrower than the pitch"},
      {{{{Input::kB2, "250"}}}, Input::kB2, "INPUT", "B2 must be less than B0: a groove is narrower than the pitch"},
      {{{{Input::kH, "2.4"}}}, Input::kH, "INPUT", "H must be more than twice t"},
      {{coated}, Input::kGrade, "INPUT", "required for the coated deck"},
      {{{{Input::kFamily, "coated"}, {Input::kGrade, "  "}}}, Input::kGrade, "INPUT", "required for the coated deck"},
      {{{{Input::kFamily, "coated"}, {Input::kGrade, "ZPK81"}}}, Input::kGrade, "INPUT", "'ZPK81' is not in the grade table (ZPK00 to ZPK200)"},
      {{{{Input::kFamily, "coated"}, {Input::kGrade, "ZPK2000"}}}, Input::kGrade, "INPUT", "'ZPK2000' is not in the grade table"},
      {{{{Input::kGrade, "ZPK80"}}}, Input::kGrade, "INPUT", "is for the coated deck only"},
      {{{{Input::kName, std::string(21, 'N')}}}, Input::kName, "INPUT", "longer than 20 bytes of code page 932"},
      {{{{Input::kName, "断面断面断面断面断面断"}}}, Input::kName, "INPUT", "longer than 20 bytes of code page 932"},
      {{{{Input::kName, "a\tb"}}}, Input::kName, "INPUT", "holds a control byte"},
      {{{{Input::kName, "\xF0\x9F\x98\x80"}}}, Input::kName, "INPUT", "not UTF-8 text that code page 932 can hold"},
      {{{{Input::kName, "\xC3\x28"}}}, Input::kName, "INPUT", "not UTF-8 text that code page 932 can hold"},
      {{{{Input::kName, "\x83"}}, {}, TextEncoding::kCp932}, Input::kName, "INPUT", "not valid code page 932 text"},
      {{{{Input::kT, "\x82"}}, {}, TextEncoding::kCp932}, Input::kT, "INPUT", "not valid code page 932 text"},
      // Text that is not UTF-8 is quoted with escapes, so that the message is.
      {{{{Input::kT, "\x82\x50"}}}, Input::kT, "F6103", "'\\x82P' is not a number"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Names the case by its expected message, as the inputs alone would not tell which row failed.
    SCOPED_TRACE(std::string(c.message));
    DeckRequest deck;
    const std::vector<Problem> problems = read(c.texts, deck);
    // This has to stop the test on a mismatch, since front() below needs an element. It also
    // catches a second problem that merely follows from the first. Limits are tested on the value
    // itself: H 2.4 is exactly twice t 1.2 and is refused, as is B1 200 against B0 200.
    ASSERT_EQ(problems.size(), 1U);
    const Problem& p = problems.front();
    EXPECT_EQ(p.field, c.field);
    EXPECT_EQ(p.code, c.code);
    // Compares the start of the message only, so a case may leave out a longer ending, as the one
    // for ZPK2000 does.
    EXPECT_EQ(p.message.substr(0, c.message.size()), c.message) << p.message;
    // A refused input is the user's to correct; fault is kept for a computation that breaks down,
    // which EvaluateTest covers.
    EXPECT_FALSE(p.fault);
    // Holds even when the input was not UTF-8: the byte 82 is quoted as the four characters \x82,
    // so the message can be shown or written anywhere.
    EXPECT_TRUE(text::is_valid_utf8(p.message)) << p.message;
  }
}

TEST(ReadDeckTest, EveryProblemInTheOrderOfTheInputs) {
  DeckRequest deck;
  // Reading goes on after the first problem, so one call reports all four. As B0 could not be
  // read, nothing is said about B1 and B2 being narrower than it.
  const std::vector<Problem> problems = read({{{Input::kGrade, "ZPK80"},
                                               {Input::kB0, "x"},
                                               {Input::kT, ""},
                                               {Input::kKind, "?"}}},
                                             deck);
  std::vector<Input> fields;
  for (const Problem& p : problems) fields.push_back(*p.field);
  EXPECT_EQ(fields, (std::vector<Input>{Input::kKind, Input::kT, Input::kB0,
                                        Input::kGrade}));
  // The profile's rules are checked once every dimension is read, each
  // dimension once.
  const std::vector<Problem> rules =
      read({{{Input::kT, "0"}, {Input::kH, "-1"}, {Input::kB1, "300"}}}, deck);
  // H -1 is both below 0 and not more than twice t, yet it is listed once. B1 300 exceeds B0 200
  // but is not listed while t and H are themselves out of range.
  fields.clear();
  for (const Problem& p : rules) fields.push_back(*p.field);
  EXPECT_EQ(fields, (std::vector<Input>{Input::kT, Input::kH}));
}

// A sweep supplies its thicknesses separately: the deck is read once without t, then t is set in
// the profile and the rules are checked again for each value.
TEST(ReadDeckTest, ASweepsThicknessIsCheckedWithEachThickness) {
  // The texts outlive the reading: DeckTexts refers to them.
  const std::map<Input, std::string> worked = worked_texts();
  DeckTexts texts;
  for (const auto& [in, text] : worked) {
    // The thickness is not even set as an empty text; a dimension missing like this is otherwise
    // refused as "required".
    if (in != Input::kT) texts.set(in, text);
  }
  DeckRequest deck;
  // With thickness_apart the missing t is no problem, and the rules that depend on t must not fail
  // the reading either.
  ASSERT_TRUE(read_deck(texts, deck, {/*thickness_apart=*/true}).empty());
  deck.profile.t = 40;  // H 75 is not twice that
  // The caller has to ask for the rules itself after changing t, as read_deck has already
  // returned. Twice 40 is 80, more than H 75, and the problem is put on H, not on t.
  const std::vector<Problem> broken = rule_problems(deck.profile);
  ASSERT_EQ(broken.size(), 1U);
  EXPECT_EQ(broken.front().field, Input::kH);
  EXPECT_EQ(broken.front().message, "H must be more than twice t");
}

// The rules of the section, found once the deck is evaluated: the bends
// (inner radius t, outer 2t) take RO tan(TH) of each flange.
TEST(EvaluateTest, ASectionWhoseBendsDoNotFitIsRefused) {
  // Each case narrows one flange to 0.5 mm by changing a single width, and the problem must name
  // that width.
  struct Case {
    std::map<Input, std::string> changed;
    Input field;
    std::string_view message;
  };
  const Case cases[] = {
      // A lower flange 1 mm wide: FB = 0.5 mm, and the bends take about
      // 2.4 tan(40 deg) = 2 mm of it.
      {{{Input::kB2, "1"}},
       Input::kB2,
       "the bends do not fit the lower flange (B2 too small)"},
      // Grooves all but a pitch wide at the top: FT = 0.5 mm.
      {{{Input::kB1, "199"}},
       Input::kB1,
       "the bends do not fit the upper flange (B0 - B1 too small)"},
  };
  for (const Case& c : cases) {
    DeckRequest deck;
    // Reading accepts these decks, since 1 and 199 are both less than B0 200. Whether the bends
    // fit is known only after evaluate, so an accepted deck may still be refused there.
    ASSERT_TRUE(read({c.changed}, deck).empty());
    DeckResult result;
    evaluate(deck, result);
    EXPECT_FALSE(result.ok());
    // result_problem turns a result that is not ok into the same Problem that the reader gives,
    // with the input to correct, so callers can report both in one way.
    const std::optional<Problem> p = result_problem(result);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->field, c.field);
    EXPECT_EQ(p->message, c.message);
    EXPECT_FALSE(p->fault);
  }
  // The worked deck fits; a fault is its own problem.
  DeckRequest deck;
  // The deck and the result declared here are used again below: the faulting deck is evaluated
  // into a result that last held a good section, so nothing of that may remain to make it look ok.
  ASSERT_TRUE(read({}, deck).empty());
  DeckResult result;
  evaluate(deck, result);
  EXPECT_TRUE(result.ok());
  EXPECT_FALSE(result_problem(result).has_value());
  // Each number is below the largest float, about 3.4E38, and the rules hold: both grooves of 5E37
  // are narrower than the pitch of 1E38, and H is far more than twice t. The reader therefore
  // accepts the deck, and the failure first appears in the computation.
  ASSERT_TRUE(read({{{Input::kW, "9E37"},
                     {Input::kB0, "1E38"},
                     {Input::kB1, "5E37"},
                     {Input::kB2, "5E37"},
                     {Input::kH, "3E38"}}},
                   deck)
                  .empty());
  evaluate(deck, result);
  const std::optional<Problem> fault = result_problem(result);
  ASSERT_TRUE(fault.has_value());
  // The computation broke down, so this is a fault with a code that begins with M6, neither INPUT
  // nor one of the reader's F codes.
  EXPECT_TRUE(fault->fault);
  EXPECT_EQ(fault->code.substr(0, 2), "M6");
  // No single input can be blamed for a fault, so field is empty; code that reports problems must
  // test it before dereferencing.
  EXPECT_FALSE(fault->field.has_value());
}
}  // namespace
}  // namespace deck_io
