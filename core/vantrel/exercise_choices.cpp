/*
 * Turns name-value pairs into checked exercise choices, and writes such choices back as address
 * text or as a sentence for people. readChoices starts from the defaults, overwrites a field for
 * each key it knows and stops at the first refused or repeated one, so the result is either a full
 * set or a one-line refusal. choicesFragment compares with a default set and writes the differing
 * fields in a fixed order, so equal choices give equal text. Exercise::fromState in lab.cpp
 * depends on that: it reads a fragment, writes it again and compares the two.
 */
#include "exercise_choices.h"

#include "numbers/numbers.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// The frequencies a teacher may set, MHz: from 300 (one half wavelength, 50
// cm, still fits the probe's travel) to 3000 (ten steps of 1 mm to a half
// wavelength), at most four.
constexpr double kLowestFrequency = 300, kHighestFrequency = 3000;
constexpr size_t kMostFrequencies = 4;

// A whole number of plain digits from lo to hi, nothing around it.
std::optional<int> wholeNumber(std::string_view text, int lo, int hi) {
    // Three digits keep v at 999 or less, so the sum below cannot overflow before the range is
    // tested. Leading zeros pass: "007" reads as 7.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// "digits[.digits]" with at most 4 places after the point, as a field holds it.
std::optional<double> frequency(std::string_view text) {
    size_t i = 0, whole = 0, places = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++whole;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++places;
        if (!places) return std::nullopt;
    }
    // A digit before the point is required, so ".5" is refused, and "600." has already failed for
    // want of places. The test of i catches whatever follows the number, such as a blank or a
    // unit.
    if (!whole || whole > 4 || places > 4 || i != text.size()) return std::nullopt;
    const double f = num::fieldNumber(text);
    // Written as a negated range so that a NaN is refused too.
    if (!(f >= kLowestFrequency && f <= kHighestFrequency)) return std::nullopt;
    return f;
}

std::string refused(std::string_view key, std::string_view what, std::string_view value) {
    return std::string("--").append(key).append(": ").append(what).append(", not '").append(value).append("'");
}

}  // namespace

bool isChoiceKey(std::string_view key) {
    return std::find(std::begin(kChoiceKeys), std::end(kChoiceKeys), key) != std::end(kChoiceKeys);
}

ChoicesRead readChoices(const std::vector<std::pair<std::string, std::string>>& pairs) {
    ExerciseChoices c;
    std::vector<std::string_view> seen;
    for (const auto& [key, value] : pairs) {
        if (!isChoiceKey(key)) continue;
        // Tested before the value is looked at, so a repeated key is refused even when both values
        // agree. The views in seen point into pairs, which outlives them.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return {std::nullopt, "--" + key + ": given twice"};
        seen.push_back(key);
        if (key == "tools") {
            if (value == "probe") c.tools = ExerciseTools::ProbeOnly;
            else if (value == "sweep") c.tools = ExerciseTools::ProbeAndSweep;
            else
                return {std::nullopt,
                        refused(key, "the tools are 'probe' (the probe alone) or 'sweep' (the sweep too)", value)};
        } else if (key == "reveal") {
            if (value == "request") c.reveal = ExerciseReveal::OnRequest;
            else if (value == "last") c.reveal = ExerciseReveal::AfterLastTry;
            else if (value == "never") c.reveal = ExerciseReveal::Never;
            else
                return {std::nullopt,
                        refused(key, "the true load is shown on 'request', after the 'last' try or 'never'", value)};
        } else if (key == "tries") {
            const std::optional<int> n = wholeNumber(value, 1, 9);
            if (!n) return {std::nullopt, refused(key, "tries is a whole number from 1 to 9", value)};
            c.tries = *n;
        } else if (key == "freq") {
            const char* what = "the frequencies are one to four numbers of MHz from 300 to 3000, separated by commas";
            // The default 600 must go first, or the given list would be added to it.
            c.frequencies.clear();
            size_t from = 0;
            while (true) {
                const size_t comma = value.find(',', from);
                const std::string_view part =
                    std::string_view(value).substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                // An empty part, as in "600," or "600,,900", is no frequency, so an accepted list
                // holds at least one.
                const std::optional<double> f = frequency(part);
                // The size is tested before the number is added, so a fifth one is refused.
                // Repeats are compared as numbers: "600,600.0" is refused.
                if (!f || c.frequencies.size() == kMostFrequencies ||
                    std::find(c.frequencies.begin(), c.frequencies.end(), *f) != c.frequencies.end())
                    return {std::nullopt, refused(key, what, value)};
                c.frequencies.push_back(*f);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else {
            // The one key left here is "pass", since isChoiceKey has turned away other names.
            const std::optional<int> n = wholeNumber(value, 0, 100);
            if (!n) return {std::nullopt, refused(key, "the pass mark is a whole number from 0 to 100", value)};
            c.passMark = *n;
        }
    }
    return {c, {}};
}

std::string choicesFragment(const ExerciseChoices& c) {
    const ExerciseChoices d;
    std::string out;
    // There are two settings for the tools, so one that differs from the default can be written as
    // a constant.
    if (c.tools != d.tools) out += "&tools=probe";
    if (c.reveal != d.reveal) out += c.reveal == ExerciseReveal::Never ? "&reveal=never" : "&reveal=last";
    if (c.tries != d.tries) out += "&tries=" + std::to_string(c.tries);
    if (c.frequencies != d.frequencies) {
        out += "&freq=";
        // The order is kept, as the first frequency has a meaning of its own.
        for (size_t i = 0; i < c.frequencies.size(); ++i) {
            if (i) out += ',';
            out += num::plainNumberText(c.frequencies[i]);
        }
    }
    if (c.passMark != d.passMark) out += "&pass=" + std::to_string(c.passMark);
    return out;
}

std::string choicesText(const ExerciseChoices& c) {
    std::string out = "Choices: ";
    out += c.tools == ExerciseTools::ProbeOnly ? "the probe alone" : "the probe and the sweep";
    out += c.reveal == ExerciseReveal::OnRequest      ? "; the true load shown on request"
           : c.reveal == ExerciseReveal::AfterLastTry ? "; the true load shown after the last try"
                                                      : "; the true load never shown";
    out += c.tries ? "; " + std::to_string(c.tries) + (c.tries == 1 ? " try" : " tries") + " per load"
                   : std::string("; answers without limit, the first two counted");
    out += "; at ";
    // The last separator is a word: 300, 600 and 900 read "300, 600 and 900", two read "300 and
    // 600".
    for (size_t i = 0; i < c.frequencies.size(); ++i)
        out += (i ? i + 1 == c.frequencies.size() ? " and " : ", " : "") + num::plainNumberText(c.frequencies[i]);
    out += " MHz; passed from " + std::to_string(c.passMark) + " of 100";
    return out;
}

}  // namespace vantrel
