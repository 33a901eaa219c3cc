// Number rules shared by the three programs: how a field's text is read as a
// number, how computed numbers are written back, and the rounding rules.
// Plain functions, no Qt, locale-independent.
#pragma once

#include <string>
#include <string_view>

namespace num {

// The circle constant as the programs use it: the double nearest 3.14159265359,
// deliberately not the full-precision pi.
inline constexpr double kPi = 3.14159265359;

// Reads a field's text as a number. Blanks, tabs and line feeds are skipped
// anywhere; then an optional sign, digits with at most one full stop and an
// optional exponent (E or D) are read up to the first other character.
// "&H" / "&O" introduce hexadecimal / octal whole numbers. No digits give 0.
// A value beyond the double range reads as the largest finite double of that sign.
double fieldNumber(std::string_view text);

// Writes a number as field text: at most 15 significant digits, trailing zeros
// dropped, a blank in the sign's place for zero and positive numbers, no 0
// before the point (" .5", "-.25"), exponent form (" 1E+16") outside
// 1e-5 <= |v| < 1e15. Not-a-number and infinities are never field text: the
// callers guard them; as a last resort they give "Infinite", "-Infinite", "Undefined".
std::string fieldText(double v);

// The same digits without the leading blank and with a 0 before the point ("0.5").
std::string plainNumberText(double v);

// A number as Print draws it: a blank (or the minus sign), its plain number
// text without sign, and one blank after it (" 0.1 ", "-0.5 ").
std::string printedNumber(double v);

// The largest whole number not above x (-2.5 gives -3).
double wholePart(double x);

// Rounds to 4 decimal places: the scaled value v * 10^4 is rounded to the
// nearest whole number with exact halves to the even one, then scaled back.
double round4(double v);

// Rounds to n decimals with halves upward: wholePart(v * 10^n + 0.5) / 10^n.
double roundHalfUp(double v, int places);

}  // namespace num
