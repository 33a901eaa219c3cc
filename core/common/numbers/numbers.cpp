#include "numbers/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace num {
namespace {

bool skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number in base 8 or 16 after "&O" / "&H"; digits beyond the double
// range saturate instead of overflowing to infinity.
double readRadix(std::string_view s, size_t pos, int base) {
    double value = 0;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        int digit;
        if (isDigit(c)) digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return std::isfinite(value) ? value : std::numeric_limits<double>::max();
}

// Shortest form with at most 15 significant digits, in scientific or fixed
// notation, from std::to_chars (locale-independent).
struct Digits {
    std::string mantissa;  // digits without point, no trailing zeros, e.g. "15"
    int exponent = 0;      // decimal exponent of the first digit: 1.5e3 -> 3
};

Digits digitsOf(double magnitude) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific, 14);
    std::string_view text(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const size_t e = text.find('e');
    Digits d;
    for (char c : text.substr(0, e))
        if (isDigit(c)) d.mantissa.push_back(c);
    int exp = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp);
    d.exponent = exp;
    while (d.mantissa.size() > 1 && d.mantissa.back() == '0') d.mantissa.pop_back();
    return d;
}

// Digits without sign; leadingZero puts "0" before a bare point.
std::string unsignedText(double magnitude, bool leadingZero) {
    if (magnitude == 0) return "0";
    const Digits d = digitsOf(magnitude);
    const int n = static_cast<int>(d.mantissa.size());
    std::string out;
    if (d.exponent >= 15 || d.exponent < -5) {
        out = d.mantissa.substr(0, 1);
        if (n > 1) out.append(".").append(d.mantissa, 1);
        out += d.exponent < 0 ? "E-" : "E+";
        if (std::abs(d.exponent) < 10) out.push_back('0');
        return out.append(std::to_string(std::abs(d.exponent)));
    }
    if (d.exponent < 0) {
        out = leadingZero ? "0." : ".";
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        return out.append(d.mantissa);
    }
    const int whole = d.exponent + 1;
    out = d.mantissa;
    if (n <= whole) return out.append(static_cast<size_t>(whole - n), '0');
    return out.insert(static_cast<size_t>(whole), 1, '.');
}

// A decimal number text of digits, at most one point and an optional exponent
// ("e", a sign, digits), read as the nearest double by the C library in the
// "C" locale: correctly rounded on every platform the programs are built for,
// and never following the user's locale (a decimal comma in German), which the
// toolkit switches on at start-up. Beyond the double range: the largest finite
// double; too small for it: 0 (or the nearest subnormal).
double readDecimal(const std::string& text) {
    // The "C" locale is built into the C library: making it allocates nothing.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const double value = strtod_l(text.c_str(), nullptr, cLocale);
    return std::isinf(value) ? std::numeric_limits<double>::max() : value;
}

const char* nonFiniteText(double v) {
    if (std::isnan(v)) return "Undefined";
    return v > 0 ? "Infinite" : "-Infinite";
}

}  // namespace

double fieldNumber(std::string_view text) {
    // Keep only the characters that take part: the skipped ones vanish anywhere.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!skipped(c)) s.push_back(c);

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return readRadix(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o') return readRadix(s, 2, 8);
    }

    // Collect sign, digits, one point and the exponent into a clean number text.
    std::string clean;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool anyDigit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            anyDigit = true;
            clean.push_back(s[i]);
        } else if (s[i] == '.' && !point) {
            point = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        bool expDigit = false;
        for (; j < s.size() && isDigit(s[j]); ++j) {
            // Leading zeros say nothing; a run of more than 6 significant digits
            // is far beyond the double range either way.
            if (s[j] == '0' && !expDigit) continue;
            expDigit = true;
            if (exp.size() < 9) exp.push_back(s[j]);
        }
        if (expDigit) clean += exp;
    }
    const double value = readDecimal(clean);
    return negative ? -value : value;
}

std::string fieldText(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (v == 0) return " 0";  // also normalizes -0
    std::string out(1, v < 0 ? '-' : ' ');
    return out.append(unsignedText(std::fabs(v), false));
}

std::string plainNumberText(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (v == 0) return "0";
    std::string out = v < 0 ? "-" : "";
    return out.append(unsignedText(std::fabs(v), true));
}

std::string printedNumber(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (v == 0) return " 0 ";
    std::string out(1, v < 0 ? '-' : ' ');
    return out.append(unsignedText(std::fabs(v), true)).append(" ");
}

double wholePart(double x) { return std::floor(x); }

double round4(double v) {
    // Beyond 2^52 every double is already whole; scaling would only overflow.
    if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0) return v;
    const double r = std::nearbyint(v * 1e4) / 1e4;  // default rounding mode: ties to even
    return r == 0 ? 0.0 : r;
}

double roundHalfUp(double v, int places) {
    const double scale = std::pow(10.0, places);
    if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0 / scale) return v;
    return std::floor(v * scale + 0.5) / scale;
}

}  // namespace num
