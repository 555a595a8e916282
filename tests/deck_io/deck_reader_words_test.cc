// Every kind of problem the deck reader gives, and the evaluation's, has
// its words in English and in Japanese: the English as every front-end has
// always given them, the Japanese as the page shows them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "text/fault_message.h"
#include "text/profile_words.h"
#include "text/utf8.h"

namespace deck_io {
namespace {

// The worked steel deck's texts with some changed (an empty text taken
// away), read in `encoding`.
std::vector<Problem> read(const std::map<Input, std::string>& changed,
                          const std::vector<Input>& absent = {},
                          TextEncoding encoding = TextEncoding::kUtf8) {
  // The base texts read without a problem, so whatever problem comes back is due to the case's own
  // change. Name, kind and grade are left out, which a steel deck allows.
  std::map<Input, std::string> all = {
      {Input::kFamily, "steel"}, {Input::kT, "1.2"},  {Input::kW, "600"},
      {Input::kH, "75"},         {Input::kB0, "200"}, {Input::kB1, "118"},
      {Input::kB2, "58"},        {Input::kF0, "20"},  {Input::kD, "25"}};
  // Assigning by key either replaces a base text, as for kT, or adds an input the base lacks, as
  // for kName, kKind and kGrade.
  for (const auto& [in, text] : changed) all[in] = text;
  // Erasing comes last, so an input listed as absent is never set at all. That differs from a
  // blank text: a missing kFamily gives "required", while "  " for kW gives "empty".
  for (const Input in : absent) all.erase(in);
  // The encoding holds for the whole deck, but the base texts are plain ASCII and read alike in
  // either one, so only the changed text can fail to decode.
  DeckTexts texts(encoding);
  for (const auto& [in, text] : all) texts.set(in, text);
  DeckRequest deck;
  // Only the problems matter here; the deck that was filled in is dropped.
  return read_deck(texts, deck);
}

// One changed deck and the single problem it must give. The field can differ from the input that
// was changed, as when turning the family coated makes the grade required.
struct Case {
  // Owned strings, so a text can hold a NUL byte: "1\0" is built with its length of 2, since a
  // plain literal would end after the "1".
  std::map<Input, std::string> changed;
  std::vector<Input> absent;
  TextEncoding encoding;
  Input field;
  std::string_view code;
  std::string_view en;
  std::string_view ja;
};

// Each case goes through the whole reader, and its one problem is compared by field, code and both
// wordings. Several values sit right on or just past a limit: a name of 21 bytes against 20, a
// dimension of 11 against 10, B1 200 against B0 200, and H 2.4 against twice t of 1.2, so these
// limits are strict where the words say less or more than.
TEST(ReaderWordsTest, EveryKindOfProblemInBothLanguages) {
  using enum Input;
  // The using enum above brings in Input's names only, so the encoding needs a short name of its
  // own.
  constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;
  const std::map<Input, std::string> coated = {{kFamily, "coated"}};
  // clang-format off
  const Case cases[] = {
      {{}, {kFamily}, kUtf8, kFamily, "INPUT", "required", "入力してください"},
      {{{kW, "  "}}, {}, kUtf8, kW, "INPUT", "empty", "空欄です"},
      {{{kT, std::string("1\0", 2)}}, {}, kUtf8, kT, "INPUT", "holds a NUL byte", "NUL バイトを含みます"},
      {{{kT, "\x82"}}, {}, TextEncoding::kCp932, kT, "INPUT", "not valid code page 932 text", "コードページ932の文字として読めません"},
      {{{kName, "\xF0\x9F\x98\x80"}}, {}, kUtf8, kName, "INPUT", "not UTF-8 text that code page 932 can hold", "コードページ932で表せる UTF-8 の文字ではありません"},
      {{{kFamily, "wooden"}}, {}, kUtf8, kFamily, "INPUT", "'wooden' is not steel or coated", "「wooden」は steel でも coated でもありません"},
      {{{kKind, "KEY"}}, {}, kUtf8, kKind, "INPUT", "'KEY' is not DECK or KEYS", "「KEY」は DECK でも KEYS でもありません"},
      {{{kGrade, "ZPK80"}}, {}, kUtf8, kGrade, "INPUT", "is for the coated deck only", "ソネリカーデッキだけのものです"},
      {coated, {}, kUtf8, kGrade, "INPUT", "required for the coated deck", "ソネリカーデッキには必要です"},
      {{{kFamily, "coated"}, {kGrade, "zpk81"}}, {}, kUtf8, kGrade, "INPUT", "'zpk81' is not in the grade table (ZPK00 to ZPK200)", "「zpk81」は材質の表にありません（ZPK00〜ZPK200）"},
      {{{kName, std::string(21, 'N')}}, {}, kUtf8, kName, "INPUT", "longer than 20 bytes of code page 932", "コードページ932で20バイトを超えます"},
      {{{kName, "a\tb"}}, {}, kUtf8, kName, "INPUT", "holds a control byte", "制御文字を含みます"},
      {{{kB1, "1,5"}}, {}, kUtf8, kB1, "INPUT", "'1,5': a comma ends the number, it is not a decimal point (the dialogue reads '1')", "「1,5」: コンマは数値の終わりで、小数点ではありません（対話は「1」と読みます）"},
      {{{kB1, ",5"}}, {}, kUtf8, kB1, "INPUT", "',5': a comma ends the number, it is not a decimal point (the dialogue reads a blank field)", "「,5」: コンマは数値の終わりで、小数点ではありません（対話は空欄と読みます）"},
      {{{kD, "12345678901"}}, {}, kUtf8, kD, "INPUT", "'12345678901' runs past the dimension's field of 10 bytes", "「12345678901」は寸法の欄（10バイト）に収まりません"},
      {{{kT, "1.2x"}}, {}, kUtf8, kT, "F6103", "'1.2x' is not a number (F6103 invalid REAL)", "「1.2x」は数値ではありません"},
      {{{kT, "..2"}}, {}, kUtf8, kT, "F6102", "'..2' is not a number (F6102 invalid REAL: two decimal points)", "「..2」は数値ではありません"},
      // Quoted with the same escapes in both languages, full width as typed.
      {{{kT, "\x82\x50"}}, {}, kUtf8, kT, "F6103", "'\\x82P' is not a number (F6103 invalid REAL)", "「\\x82P」は数値ではありません"},
      {{{kT, "１．２ｘ"}}, {}, kUtf8, kT, "F6103", "'１．２ｘ' is not a number (F6103 invalid REAL)", "「１．２ｘ」は数値ではありません"},
      // The profile's rules.
      {{{kH, "0"}}, {}, kUtf8, kH, "INPUT", "H must be more than 0", "H は 0 より大きくしてください"},
      {{{kF0, "-1"}}, {}, kUtf8, kF0, "INPUT", "F0 must be 0 or more", "F0 は 0 以上にしてください"},
      {{{kB1, "200"}}, {}, kUtf8, kB1, "INPUT", "B1 must be less than B0: a groove is narrower than the pitch", "B1 は B0 より小さくしてください（溝はピッチより狭い）"},
      {{{kB2, "250"}}, {}, kUtf8, kB2, "INPUT", "B2 must be less than B0: a groove is narrower than the pitch", "B2 は B0 より小さくしてください（溝はピッチより狭い）"},
      {{{kH, "2.4"}}, {}, kUtf8, kH, "INPUT", "H must be more than twice t", "H は t の2倍より大きくしてください"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.en));
    const std::vector<Problem> problems = read(c.changed, c.absent, c.encoding);
    // Stops the test before front() could be called on an empty vector. The count also shows that
    // one bad value is reported once: H 0 is not more than twice t either, yet only the first rule
    // is given.
    ASSERT_EQ(problems.size(), 1U);
    const Problem& p = problems.front();
    EXPECT_EQ(p.field, c.field);
    EXPECT_EQ(p.code, c.code);
    EXPECT_EQ(p.message, c.en);
    EXPECT_EQ(p.message_ja, c.ja);
    // A quoted input may hold bytes that are not UTF-8. The lone byte 0x82 has to appear as the
    // four characters \x82, or the Japanese message would be broken text.
    EXPECT_TRUE(text::is_valid_utf8(p.message_ja));
  }
}

// These decks pass the reader and fail only once evaluated. B2 1 is narrower than the sheet's 1.2,
// and B1 199 leaves 200 - 199 = 1 for the upper flange, so neither has room for a bend of outer
// radius 2.4.
TEST(ReaderWordsTest, TheEvaluationsProblemsInBothLanguages) {
  struct Evaluated {
    std::map<Input, std::string> changed;
    Input field;
    std::string_view en;
    std::string_view ja;
  };
  // Flanges all but used up by the bends (inner radius t, outer 2t).
  const Evaluated cases[] = {
      {{{Input::kB2, "1"}},
       Input::kB2,
       "the bends do not fit the lower flange (B2 too small)",
       "曲げが下フランジに収まりません（B2 が小さすぎます）"},
      {{{Input::kB1, "199"}},
       Input::kB1,
       "the bends do not fit the upper flange (B0 - B1 too small)",
       "曲げが上フランジに収まりません（B0 − B1 が小さすぎます）"},
  };
  for (const Evaluated& c : cases) {
    SCOPED_TRACE(std::string(c.en));
    DeckTexts texts;
    std::map<Input, std::string> all = {
        {Input::kFamily, "steel"}, {Input::kT, "1.2"},  {Input::kW, "600"},
        {Input::kH, "75"},         {Input::kB0, "200"}, {Input::kB1, "118"},
        {Input::kB2, "58"},        {Input::kF0, "20"},  {Input::kD, "25"}};
    for (const auto& [in, text] : c.changed) all[in] = text;
    for (const auto& [in, text] : all) texts.set(in, text);
    DeckRequest deck;
    // An empty list proves that the problem checked below comes from the evaluation and not from
    // reading.
    ASSERT_TRUE(read_deck(texts, deck).empty());
    DeckResult result;
    evaluate(deck, result);
    const std::optional<Problem> p = result_problem(result);
    // Must hold before p is dereferenced; an evaluation without a problem gives an empty optional.
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->field, c.field);
    EXPECT_EQ(p->message, c.en);
    EXPECT_EQ(p->message_ja, c.ja);
  }
  // A fault: H = 0 with B1 != B2 divides by zero, in the dialogue and here.
  DeckResult result;
  // Filled in by hand because the reader refuses H 0 with "H must be more than 0", so texts could
  // never bring this deck to the evaluation.
  DeckRequest deck;
  // Comes first, since it replaces the whole profile and would wipe out any dimension set before
  // it.
  deck.profile = blank_profile();
  deck.profile.t = 1.2f;
  deck.profile.W = 600;
  deck.profile.H = 0;
  deck.profile.B0 = 200;
  deck.profile.B1 = 118;
  deck.profile.B2 = 58;
  deck.profile.F0 = 20;
  deck.profile.D = 25;
  evaluate(deck, result);
  const std::optional<Problem> fault = result_problem(result);
  ASSERT_TRUE(fault.has_value());
  // The flag marks a calculation that stopped, beside the code and the words.
  EXPECT_TRUE(fault->fault);
  // The letter counts as well as the digits: F6103 is the code of a text that is not a number,
  // M6103 that of a division by zero.
  EXPECT_EQ(fault->code, "M6103");
  EXPECT_EQ(fault->message, "floating-point error: divide by 0");
  EXPECT_EQ(fault->message_ja,
            "計算は浮動小数点の例外で止まりました: 0 による除算");
}

// The rules no reader's table above reaches alone, and every fault's
// words, at the one place they are written.
TEST(ReaderWordsTest, EveryRuleAndFaultHasJapaneseWords) {
  using core::Dimension;
  using core::ProfileRule;
  // A breach pairs a rule with a dimension. For kAboveZero the dimension supplies the name in the
  // words, here B0.
  struct Rule {
    core::RuleBreach breach;
    std::string_view en;
    std::string_view ja;
  };
  const Rule rules[] = {
      {{ProfileRule::kWebRises, Dimension::kT},
       "the web does not rise: t is too large for H and the groove",
       "ウェブが立ち上がりません（H と溝に対して t が大きすぎます）"},
      {{ProfileRule::kWebLength, Dimension::kH},
       "the bends do not fit the web (H too small)",
       "曲げがウェブに収まりません（H が小さすぎます）"},
      {{ProfileRule::kAboveZero, Dimension::kB0},
       "B0 must be more than 0",
       "B0 は 0 より大きくしてください"},
  };
  for (const Rule& r : rules) {
    const text::Words w = text::rule_breach_words(r.breach);
    EXPECT_EQ(w.en, r.en);
    // The English is also given by a function of its own, which must agree with the pair's.
    EXPECT_EQ(text::rule_words(r.breach), r.en);
    EXPECT_EQ(w.ja, r.ja);
  }
  // No English is held here; the table checks the code and the Japanese words.
  struct FaultCase {
    core::Fault fault;
    std::string_view code;
    std::string_view ja;
  };
  // The sqrt and asin faults share the code M6201, so only the words tell them apart.
  const FaultCase faults[] = {
      {core::Fault::kInvalid, "M6101",
       "計算は浮動小数点の例外で止まりました: 無効な演算"},
      {core::Fault::kDivideByZero, "M6103",
       "計算は浮動小数点の例外で止まりました: 0 による除算"},
      {core::Fault::kOverflow, "M6104",
       "計算は浮動小数点の例外で止まりました: オーバーフロー"},
      {core::Fault::kSqrtDomain, "M6201",
       "計算は止まりました: sqrt の定義域の外です"},
      {core::Fault::kAsinDomain, "M6201",
       "計算は止まりました: asin の定義域の外です"},
  };
  for (const FaultCase& f : faults) {
    const text::FaultMessage m = text::fault_message(f.fault);
    EXPECT_EQ(m.code, f.code);
    EXPECT_EQ(m.words_ja, f.ja);
  }
}

}  // namespace
}  // namespace deck_io
