// Any text a student can type, read as a field number: no fault, never
// not-a-number nor infinite (a value beyond the double range saturates), and
// the blanks, tabs and line feeds inside the text change nothing.
#include "numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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
    return 0;
}
