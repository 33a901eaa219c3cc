/*
 * Builds the About text as a piece of HTML from a program's title, version, summary and window
 * caption. edition searches the caption for a version number, and aboutHtml words the paragraph
 * about versions according to whether one was found.
 */
#include "midend/about.h"

#include "drawing/markup.h"

namespace common {
namespace {

// Plain ASCII comparisons, independent of the locale; bytes of multi-byte UTF-8 characters count
// as neither blank nor word character.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool wordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The word after "version" and blanks in a caption ("Vantrel version 2.02
// (...)" names 2.02); empty when it names none.
std::string_view edition(std::string_view caption) {
    // A hit that fails a test below does not end the search, which goes on one character further.
    // Only the lowercase spelling matches.
    for (size_t at = caption.find("version"); at != std::string_view::npos; at = caption.find("version", at + 1)) {
        // Skips a hit inside a longer word, such as "conversion 3".
        if (at > 0 && wordChar(caption[at - 1])) continue;
        size_t i = at + 7;
        // Seven is the length of "version"; a blank must follow, so "versions 2" names nothing.
        if (i >= caption.size() || !blank(caption[i])) continue;
        while (i < caption.size() && blank(caption[i])) ++i;
        size_t end = i;
        while (end < caption.size() && !blank(caption[end])) ++end;
        // With only blanks after the word, end equals i and the search goes on. The result points
        // into the caption's own characters, so it is valid only as long as they are.
        if (end > i) return caption.substr(i, end - i);
    }
    return {};
}

}  // namespace

std::string aboutHtml(std::string_view title, std::string_view version, std::string_view summary,
                      std::string_view caption) {
    const std::string t(title), v(version);
    // A title that names a version numbers the program's own edition, which
    // is not the package's version: say which is which.
    const std::string_view named = edition(caption);
    const std::string versions = named.empty()
                                     ? "<p>" + v + " is the version of the package.</p>"
                                     : "<p>" + v + " is the version of the package. The window's title names version " +
                                           escapedMarkup(named) + ": that is the edition of " + t +
                                           " itself, which the package's version leaves as it is.</p>";
    return "<h3>" + t + " " + v + "</h3>" + "<p>" + t + " is " + std::string(summary) + ".</p>" + versions +
           "<p>It is one of three teaching programs about radio-frequency transmission lines: "
           "Vantrel, a slotted measuring-line simulator; Orbisk, a Smith-chart calculator; "
           "and Travel, a traveling-wave animator.</p>"
           "<p>Copyright 2026 The RF line teaching developers.<br>"
           "Free software under the MIT License.</p>"
           "<p>Press F1 in the window for the help.</p>";
}

}  // namespace common
