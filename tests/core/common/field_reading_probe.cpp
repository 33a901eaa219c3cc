// Prints the bits of the field number of each text, one hexadecimal word a
// line, for comparing the readings of two builds of the core (the desktop's
// and WebAssembly's): field_reading_probe FILE... [--lines FILE...]
// Each FILE before --lines is one text; each line of a FILE after it is one.
#include "numbers/numbers.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void print(const std::string& text) {
    std::printf("%016" PRIx64 "\n", std::bit_cast<std::uint64_t>(num::fieldNumber(text)));
}

}  // namespace

int main(int argc, char** argv) {
    bool lines = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lines") == 0) {
            lines = true;
            continue;
        }
        std::FILE* file = std::fopen(argv[i], "rb");
        if (!file) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) {
            if (lines && c == '\n') {
                print(text);
                text.clear();
            } else {
                text.push_back(static_cast<char>(c));
            }
        }
        std::fclose(file);
        if (!lines || !text.empty()) print(text);
    }
    return 0;
}
