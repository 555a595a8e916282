/*
 * Builds refusal messages as pairs, English first and Japanese second. The fixed ones are plain
 * literals. Those that show input pass it through quoted_text for the English half and bracketed
 * for the Japanese, so both halves escape and shorten it alike. No state is kept, and no call
 * depends on an earlier one.
 */
#include "text/problem_words.h"

#include "text/quoted_text.h"

namespace text {
namespace {

// The text as quoted_text shows it, in Japanese corner brackets:
//   "1\n2" -> "「1\x0a2」"
std::string bracketed(std::string_view text) {
  const std::string quoted = quoted_text(text);
  // Dropping one byte at each end relies on quoted_text putting a one-byte quote there, even
  // around an empty text, which becomes 「」. The "..." of a cut text stays inside the brackets.
  return "「" + quoted.substr(1, quoted.size() - 2) + "」";
}

}  // namespace

Words required_words() { return {"required", "入力してください"}; }

Words empty_words() { return {"empty", "空欄です"}; }

Words nul_byte_words() { return {"holds a NUL byte", "NUL バイトを含みます"}; }

Words not_cp932_words() {
  return {"not valid code page 932 text",
          "コードページ932の文字として読めません"};
}

Words not_cp932_utf8_words() {
  return {"not UTF-8 text that code page 932 can hold",
          "コードページ932で表せる UTF-8 の文字ではありません"};
}

Words family_words(std::string_view shown) {
  return {quoted_text(shown) + " is not steel or coated",
          bracketed(shown) + "は steel でも coated でもありません"};
}

Words kind_words(std::string_view shown) {
  return {quoted_text(shown) + " is not DECK or KEYS",
          bracketed(shown) + "は DECK でも KEYS でもありません"};
}

Words grade_for_coated_only_words() {
  return {"is for the coated deck only", "ソネリカーデッキだけのものです"};
}

Words grade_required_words() {
  return {"required for the coated deck", "ソネリカーデッキには必要です"};
}

Words grade_words(std::string_view shown) {
  return {quoted_text(shown) + " is not in the grade table (ZPK00 to ZPK200)",
          bracketed(shown) + "は材質の表にありません（ZPK00〜ZPK200）"};
}

Words long_name_words() {
  return {"longer than 20 bytes of code page 932",
          "コードページ932で20バイトを超えます"};
}

Words control_byte_words() {
  return {"holds a control byte", "制御文字を含みます"};
}

Words comma_words(std::string_view typed, std::string_view before) {
  // `before` comes from the caller and is not worked out from `typed`. When it is empty, as for
  // ",5", words stand in for it, since a pair of empty quotes would be easy to miss.
  return {quoted_text(typed) +
              ": a comma ends the number, it is not a decimal point (the "
              "dialogue reads " +
              (before.empty() ? std::string("a blank field")
                              : quoted_text(before)) +
              ")",
          bracketed(typed) +
              ": コンマは数値の終わりで、小数点ではありません（対話は" +
              (before.empty() ? std::string("空欄") : bracketed(before)) +
              "と読みます）"};
}

Words past_field_words(std::string_view typed, std::size_t width) {
  const std::string bytes = std::to_string(width);
  return {quoted_text(typed) + " runs past the dimension's field of " + bytes +
              " bytes",
          bracketed(typed) + "は寸法の欄（" + bytes + "バイト）に収まりません"};
}

Words not_a_number_words(std::string_view typed, IoCode code) {
  // Only the English half carries the code: F6103 is printed from the enumerator's numeric value,
  // so those values must stay the error numbers.
  return {quoted_text(typed) + " is not a number (F" +
              std::to_string(static_cast<int>(code)) + " " +
              std::string(io_code_words(code)) + ")",
          bracketed(typed) + "は数値ではありません"};
}

}  // namespace text
