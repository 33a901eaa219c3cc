// What a student or a teacher types for the lab exercise, from any bytes:
// an impedance answer and a seed. A seed read is exactly the digits of a
// whole number below 2^63; an impedance read has finite parts, is written
// back without a spelt-out infinity or not-a-number, and an answer of any
// text gets a message without crashing; only an answer the chart can show
// counts.
#include "fuzz_fail.h"
#include "lab.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto seed = vantrel::parseSeed(text)) {
        if (*seed > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("seed of 2^63 or more", text);
        std::string digits(text);
        while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
        if (std::to_string(*seed) != digits) fail("seed not its digits", text);
    }

    if (const auto z = vantrel::parseImpedance(text)) {
        if (!std::isfinite(z->real()) || !std::isfinite(z->imag())) fail("impedance not finite", text);
        const std::string written = vantrel::impedanceText(*z);
        if (written.find("nf") != std::string::npos || written.find("Undefined") != std::string::npos)
            fail("impedance written as no number", text);
    }

    // Any text as an answer for every hidden load of a seed; the second
    // answer shows the true load.
    vantrel::Exercise exercise(static_cast<std::uint64_t>(size));
    for (int i = 0; i < vantrel::kHiddenLoads; ++i) {
        if (exercise.answer(i, text).empty()) fail("no message for an answer", text);
        exercise.answer(i, text);
        if (vantrel::answerImpedance(text) && !exercise.revealed(i)) fail("two answers and the load not shown", text);
        if (!vantrel::answerImpedance(text) && exercise.answers(i) != 0) fail("a refused answer counted", text);
    }
    return 0;
}
