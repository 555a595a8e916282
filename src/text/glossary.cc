/*
 * Keeps one constant table of the report's symbols, each with its figure names, unit and wording
 * in two languages, and hands it out as a read-only view. Callers walk the entries in table order,
 * so moving a row changes what they show. A figure name may stand in several rows: IXS is listed
 * under both "IX" and "IXS, ZXS", so a search by figure must expect more than one match, the
 * general row coming first.
 */
#include "text/glossary.h"

namespace text {
namespace {

// clang-format off
constexpr GlossaryEntry kGlossary[] = {
    {"AL1P", "AL1P", "mm", "1ピッチの展開長さ（全断面）",
     "developed length of one pitch, full section"},
    {"AL", "AL", "mm", "1ピッチの展開長さのうち有効断面（50t）に数える長さ",
     "developed length of one pitch counted in the 50t section"},
    {"A0", "A0 A0E", "cm2", "1ピッチの断面積（全断面・有効断面50t）",
     "area of one pitch, full and 50t section"},
    {"CY0", "CY0 CY0E", "cm", "下フランジ外面から図心までの高さ",
     "height of the centroid above the outer face of the lower flange"},
    {"IX", "IX IXE IXS IXSE IXM IXME", "cm4", "図心軸まわりの断面二次モーメント",
     "second moment of area about the centroidal axis"},
    {"ZX", "ZX ZXE ZXS ZXSE ZXM ZXME", "cm3", "断面係数（下縁: IX ÷ CY0）",
     "section modulus to the bottom fibre, IX over the centroid height"},
    {"ZX_top", "ZX_top ZXE_top ZXS_top ZXSE_top ZXM_top ZXME_top", "cm3",
     "断面係数（上縁: IX ÷ (H − CY0)）",
     "section modulus to the top fibre, IX over H less the centroid height"},
    {"IXS, ZXS", "IXS IXSE ZXS ZXSE", "cm4, cm3", "1枚当たり（W ÷ B0 倍）",
     "per sheet: the pitch's figure times W / B0"},
    {"IXM, ZXM", "IXM IXME ZXM ZXME", "cm4, cm3", "1m当たり（1000 ÷ B0 倍）",
     "per metre of width: the pitch's figure times 1000 / B0"},
    {"E (50t)", "A0E CY0E IXE ZXE", "", "有効断面: フランジの有効幅を板厚の50倍とした断面",
     "the 50t section: flanges counted to an effective width of 50 t"},
    {"AW, LWD", "AW LWD", "cm2, mm", "働き幅当たりの断面積と展開幅",
     "area and developed width per working width"},
    {"ASK, LSK", "ASK LSK", "cm2, mm", "KEYS のみ: 1枚当たりの最初の断面積と展開幅",
     "KEYS only: the first per-sheet area and developed width"},
    {"AS, LS", "AS LS", "cm2, mm", "1枚当たりの断面積と展開幅",
     "area and developed width per sheet"},
    {"A1, X1", "A1 X1", "cm2, cm", "溝の面積と、それをピッチで割った値",
     "area of the groove, and that area over the pitch"},
    {"A2, X2", "A2 X2", "cm2, cm", "山の下の台形の面積と、それをピッチで割った値",
     "area of the trapezoid under the rib, and that area over the pitch"},
    {"Teq", "Teq", "mm", "被覆の板厚控除（両面に半分ずつ）",
     "the coating's thickness allowance, half from each face"},
    {"T1", "T1", "mm", "相当鋼板の板厚（t − Teq）",
     "thickness of the equivalent steel core, t less Teq"},
    {"R1", "R1", "mm", "相当鋼板の曲げ内半径",
     "inner bend radius of the equivalent steel core"},
    {"H1", "H1", "mm", "相当鋼板の高さ", "height of the equivalent steel core"},
    {"2-THETA", "TH2", "DEG", "ウェブの傾き（水平から）",
     "the web's angle to the horizontal"},
};
// clang-format on

}  // namespace

// The span takes its length from the array's type, so a new row needs no count changed here.
// Nothing is copied: the table is a compile-time constant with static storage, and its string
// views point at literals, so the result stays valid for the whole run and may be asked for at any
// time.
std::span<const GlossaryEntry> glossary() { return kGlossary; }

}  // namespace text
