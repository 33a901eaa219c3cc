// Text inside HTML or SVG markup.
#pragma once

#include <string>
#include <string_view>

namespace common {

// The text with <, >, & and " as their entities, control characters but the
// tab left out (no markup may hold them).
inline std::string escapedMarkup(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

}  // namespace common
