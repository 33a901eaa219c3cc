// Every double, taken from the fuzzer's bytes as a bit pattern, written as
// field text, plain number text and printed number: each reads back as the
// value rounded to 15 significant digits, fits a readout, and never spells
// out a not-a-number or an infinity.
#include "numbers/numbers.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The value rounded to 15 significant digits, by the standard library; a
// rounding past the largest double saturates there.
double fifteenDigits(double v) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    double r = 0;
    const auto res = std::from_chars(buf, end, r);
    if (res.ec == std::errc::result_out_of_range) {
        // Past the top: saturate; below the smallest subnormal: zero.
        const char* e = std::find(buf, end, 'e');
        return std::atoi(e + 1) > 0 ? std::copysign(DBL_MAX, v) : std::copysign(0.0, v);
    }
    return r;
}

[[noreturn]] void fail(const char* what, double v, const std::string& text) {
    std::fprintf(stderr, "%s: value %.17g (%a), text \"%s\"\n", what, v, v, text.c_str());
    std::abort();
}

bool spellsNonFinite(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

void check(const char* kind, double v, const std::string& text, size_t longest) {
    if (text.size() > longest) fail(kind, v, text + "\" longer than a readout holds: \"");
    if (spellsNonFinite(text)) fail(kind, v, text + "\" spells a non-finite value: \"");
    const double back = num::fieldNumber(text);
    const double want = fifteenDigits(v);
    if (!(back == want)) fail(kind, v, text + "\" does not read back as the 15-digit value: \"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double)) return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    if (!std::isfinite(v)) {
        // The last resort of the callers' guards: one of the system's words.
        const std::string t = num::fieldText(v);
        if (t != "Infinite" && t != "-Infinite" && t != "Undefined") fail("fieldText of a non-finite value", v, t);
        return 0;
    }
    // The sign's place, at most 15 digits with a point, "E-308": 22 characters.
    check("fieldText", v, num::fieldText(v), 22);
    check("plainNumberText", v, num::plainNumberText(v), 22);
    // Print's form: the plain text between a sign's place and a trailing blank.
    check("printedNumber", v, num::printedNumber(v), 23);
    return 0;
}
