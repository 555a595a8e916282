/*
 * Looks up the fixed code, English and Japanese words and exit status for a computation's fault,
 * as views of literals that need no copying.
 */
#include "text/fault_message.h"

namespace text {

FaultMessage fault_message(core::Fault fault) {
  switch (fault) {
    case core::Fault::kInvalid:
      return {"M6101", "floating-point error: invalid", 129,
              "計算は浮動小数点の例外で止まりました: 無効な演算"};
    case core::Fault::kDivideByZero:
      return {"M6103", "floating-point error: divide by 0", 131,
              "計算は浮動小数点の例外で止まりました: 0 による除算"};
    case core::Fault::kOverflow:
      return {"M6104", "floating-point error: overflow", 132,
              "計算は浮動小数点の例外で止まりました: オーバーフロー"};
    case core::Fault::kSqrtDomain:
      return {"M6201", "sqrt: DOMAIN error", 1,
              "計算は止まりました: sqrt の定義域の外です"};
    // Shares its code and exit status with the sqrt case, so only the words tell the two apart.
    case core::Fault::kAsinDomain:
      return {"M6201", "asin: DOMAIN error", 1,
              "計算は止まりました: asin の定義域の外です"};
    case core::Fault::kNone:
      break;
  }
  // No fault gives empty words and status 0.
  return {"", "", 0, ""};
}

}  // namespace text
