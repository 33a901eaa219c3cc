// Any text a student can type, read as a field number: no fault, never
// not-a-number nor infinite (a value beyond the double range saturates), the
// blanks, tabs and line feeds inside the text change nothing, and a decimal
// number reads as the C library's strtod reads the same digits.
#include "numbers/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The value of the decimal number at the start of a packed text, by strtod:
// sign, digits with one point, an exponent with E or D; beyond the double
// range the largest double of that sign. Not for "&H" / "&O" texts.
double reference(const std::string& s) {
    std::string number;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
    bool anyDigit = false, point = false;
    for (; i < s.size(); ++i) {
        if (digit(s[i])) anyDigit = true;
        else if (s[i] == '.' && !point) point = true;
        else break;
        number.push_back(s[i]);
    }
    if (!anyDigit) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
        const size_t first = j;
        while (j < s.size() && digit(s[j])) exponent.push_back(s[j++]);
        if (j > first) number += exponent;
    }
    const double v = std::strtod(number.c_str(), nullptr);
    if (std::isinf(v)) return std::copysign(DBL_MAX, v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = num::fieldNumber(text);
    if (!std::isfinite(v)) {
        std::fprintf(stderr, "fieldNumber gave %g\n", v);
        std::abort();
    }
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') packed.push_back(c);
    const double w = num::fieldNumber(packed);
    if (!(w == v)) {
        std::fprintf(stderr, "blanks changed the value: %.17g against %.17g\n", v, w);
        std::abort();
    }
    if (packed.size() >= 2 && packed[0] == '&' && std::string_view("HhOo").find(packed[1]) != std::string_view::npos)
        return 0;
    const double want = reference(packed);
    if (!(w == want)) {
        std::fprintf(stderr, "\"%s\" reads %.17g, strtod %.17g\n", packed.c_str(), w, want);
        std::abort();
    }
    return 0;
}
