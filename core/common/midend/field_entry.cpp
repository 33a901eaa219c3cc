#include "midend/field_entry.h"

#include "numbers/numbers.h"

#include <algorithm>
#include <array>

namespace common {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Pixels at 100 % in twips.
constexpr int twips(int pixels) { return pixels * 15; }
// The room between a note and its field, twips.
constexpr int kGap = twips(2);

template <class Box>
bool overlaps(const TwipBox& a, const Box& c) {
    return a.left < c.left + c.width && c.left < a.left + a.width && a.top < c.top + c.height &&
           c.top < a.top + a.height;
}

bool clear(std::span<const ControlRow> rows, std::span<const TwipBox> others, const WindowRow& window,
           const TwipBox& b) {
    if (b.left < 0 || b.top < 0 || b.left + b.width > window.width || b.top + b.height > window.height) return false;
    // The field itself included: the note never covers what it speaks of.
    for (const ControlRow& c : rows)
        if (overlaps(b, c)) return false;
    for (const TwipBox& o : others)
        if (overlaps(b, o)) return false;
    return true;
}

}  // namespace

FieldEntry fieldEntry(const ControlRow& row) {
    if (row.kind != Kind::TextField) return FieldEntry::None;
    if (row.flags & TextEntry) return FieldEntry::Text;
    if (row.flags & OwnReading) return FieldEntry::Reading;
    return FieldEntry::Number;
}

const char* inputModeOf(const ControlRow& row) {
    switch (fieldEntry(row)) {
        case FieldEntry::None:
            return nullptr;
        case FieldEntry::Text:
            return "text";
        default:
            return "decimal";
    }
}

const char* enterKeyHintOf(const ControlRow& row, bool windowHasDefaultButton) {
    if (fieldEntry(row) == FieldEntry::None) return nullptr;
    return windowHasDefaultButton ? "done" : "next";
}

FieldNote commaNote(std::string_view text) {
    // The text as the rule reads it: blanks skipped anywhere.
    std::string packed;
    for (char c : text)
        if (!isBlank(c)) packed += c;
    size_t i = 0;
    if (i < packed.size() && (packed[i] == '+' || packed[i] == '-')) ++i;
    while (i < packed.size() && isDigit(packed[i])) ++i;
    if (i >= packed.size() || packed[i] != ',' || i + 1 >= packed.size() || !isDigit(packed[i + 1])) return {};
    std::string meant = packed;
    meant[i] = '.';
    return {"Read as " + num::plainNumberText(num::fieldNumber(text)) + ";", "use a point:", meant};
}

std::string FieldNote::lines(int count) const {
    if (empty()) return {};
    return reading + (count >= 2 ? "\n" : " ") + advice + (count >= 3 ? "\n" : " ") + meant;
}

NotePlace notePlace(std::span<const ControlRow> rows, const WindowRow& window, ControlId field,
                    std::span<const int, 3> widths, int lineHeight, std::span<const TwipBox> others) {
    const ControlRow& f = rows[static_cast<size_t>(field.index)];
    const int right = f.left + f.width, bottom = f.top + f.height;
    // A pixel more than the text on each side: the shells' fonts differ a little.
    const auto width = [&](int lines) { return twips(widths[static_cast<size_t>(lines - 1)] + 2); };
    const auto height = [&](int lines) { return twips(lineHeight * lines); };
    for (int lines = 1; lines <= 3; ++lines) {
        const int w = width(lines), h = height(lines);
        const int middle = std::max(f.top + (f.height - h) / 2, 0);
        const std::array<TwipBox, 6> sides = {{
            {right + kGap, middle, w, h},         // right of the field
            {f.left, bottom + kGap, w, h},        // below it
            {right - w, bottom + kGap, w, h},     // below it, to its right edge
            {f.left, f.top - kGap - h, w, h},     // above it
            {right - w, f.top - kGap - h, w, h},  // above it, to its right edge
            {f.left - kGap - w, middle, w, h},    // left of it
        }};
        for (const TwipBox& b : sides)
            if (clear(rows, others, window, b)) return {b, lines};
    }
    // The nearest free place, fewer lines first among places as near, in steps of two pixels.
    NotePlace best{{right + kGap, f.top, width(1), height(1)}, 1};
    long long nearest = -1;
    for (int lines = 1; lines <= 3; ++lines) {
        const int w = width(lines), h = height(lines);
        for (int top = 0; top + h <= window.height; top += twips(2))
            for (int left = 0; left + w <= window.width; left += twips(2)) {
                const TwipBox b{left, top, w, h};
                const long long dx = std::max({0, b.left - right, f.left - (b.left + w)});
                const long long dy = std::max({0, b.top - bottom, f.top - (b.top + h)});
                const long long d = dx * dx + dy * dy;
                if ((nearest < 0 || d < nearest) && clear(rows, others, window, b)) {
                    nearest = d;
                    best = {b, lines};
                }
            }
    }
    return best;
}

}  // namespace common
