/*
 * Turns command-line words into a checked starting state for the chart, either a load or a load
 * measured from a standing wave. splitArguments cuts a single line into words, and parseHandOver
 * works in three stages: it collects one text per option, checks which options may stand together,
 * then converts the values. Numbers go through optionNumber, which is strict about syntax, and
 * impedances through impedanceOf, which builds on it. Bad input is reported as a message in the
 * result.
 */
#include "hand_over.h"

#include "numbers/numbers.h"

#include <cmath>
#include <optional>

namespace orbisk {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The word a standing-wave ratio without any resistance is written as; the
// chart's own readout says "Infinite" for it.
bool isInfiniteWord(std::string_view t) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    };
    const std::string w = lower(t);
    return w == "infinite" || w == "inf";
}

std::string quoted(std::string_view value) {
    std::string out(1, '\'');
    out.append(value);
    out += '\'';
    return out;
}

}  // namespace

// Accepts a decimal number only if it fills the whole text: 1.5, .5, 5. and -2e3 pass, while an
// empty text, a lone point, 1e, 12abc and anything with blanks give nullopt.
std::optional<double> optionNumber(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so either side may be empty but not
    // both.
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++exponent;
        if (exponent == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    // The syntax is checked; the field reader gives the value in any locale.
    const double v = num::fieldNumber(t);
    if (!std::isfinite(v) || std::fabs(v) >= 1e300)
        return std::nullopt;  // beyond the doubles: no value typed on purpose
    return v;
}

// Reads R, R+Xj or R+jX. In 1e-3-j50 the first minus follows an e and is passed over, so the split
// falls on the second, giving R = 0.001 and X = -50.
std::optional<Impedance> impedanceOf(std::string_view t) {
    // The sign between the two parts: the first + or − after the first
    // character that does not belong to an exponent.
    size_t split = std::string_view::npos;
    // Starting at 1 leaves a leading sign to the resistance.
    for (size_t i = 1; i < t.size(); ++i)
        if ((t[i] == '+' || t[i] == '-') && t[i - 1] != 'e' && t[i - 1] != 'E') {
            split = i;
            break;
        }
    // Without a second part the text must be a plain number, taken as pure resistance; 110j alone
    // is refused because optionNumber does not accept the j.
    if (split == std::string_view::npos) {
        const std::optional<double> R = optionNumber(t);
        if (!R) return std::nullopt;
        return Impedance{*R, 0};
    }
    const std::optional<double> R = optionNumber(t.substr(0, split));
    const bool negative = t[split] == '-';
    std::string_view x = t.substr(split + 1);
    // j after the number (110j) or before it (j110).
    if (!x.empty() && x.back() == 'j') x.remove_suffix(1);
    else if (!x.empty() && x.front() == 'j') x.remove_prefix(1);
    else return std::nullopt;
    // The sign was already taken at the split. optionNumber would accept another, so 95+-110j has
    // to be refused here, as is 95+j with no digits.
    if (x.empty() || x.front() == '+' || x.front() == '-') return std::nullopt;
    const std::optional<double> X = optionNumber(x);
    if (!R || !X) return std::nullopt;
    const double reactance = negative ? -*X : *X;
    // Turns the minus zero of an input like 50-j0 into plain zero.
    return Impedance{*R, reactance == 0 ? 0 : reactance};
}

// Words are cut at blanks, tabs and line ends only; quote marks have no special meaning and stay
// in the word. Blanks at the end add no empty word.
std::vector<std::string> splitArguments(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

HandOver parseHandOver(std::span<const std::string> tokens) {
    HandOver h;
    // The value of each option as given, in the order of kHandOverOptions.
    std::array<std::optional<std::string>, kHandOverOptions.size()> given;
    // Resetting the kind matters when a bad length follows an accepted load, which has already set
    // it. Other fields, such as Zo, may keep what was read before the failure.
    auto fail = [&h](std::string why) {
        h.error = std::move(why);
        h.kind = HandOver::Kind::None;
        return h;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string_view token = tokens[i];
        if (token.size() < 2 || token[0] != '-') return fail("unexpected argument " + quoted(token));
        // One dash or two are both taken, so -z0 and --z0 name the same option.
        std::string_view name = token.substr(token[1] == '-' ? 2 : 1);
        std::optional<std::string> value;
        // Only the first equals sign separates. An empty value after it still counts as given and
        // fails later, when it is converted.
        if (const size_t equals = name.find('='); equals != std::string_view::npos) {
            value = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        size_t which = kHandOverOptions.size();
        for (size_t k = 0; k < kHandOverOptions.size(); ++k)
            if (name == kHandOverOptions[k]) which = k;
        if (which == kHandOverOptions.size()) return fail("unknown option " + quoted(token));
        const std::string option = "--" + std::string(name);
        if (!value) {
            if (i + 1 >= tokens.size()) return fail(option + " needs a value");
            // The next word is taken whatever it starts with, so a negative value is not mistaken
            // for an option; advancing i keeps it from being read again.
            value = tokens[++i];
        }
        if (given[which]) return fail(option + " is given twice");
        given[which] = std::move(value);
    }
    // The names are bound by position, so they must keep the order and number of kHandOverOptions.
    const auto& [vswr, minimum, z0, load, length] = given;

    if (vswr && load) return fail("--vswr and --load cannot be given together");
    if (minimum && !vswr) return fail("--min needs --vswr");
    // Past this check vswr implies minimum, which is why minimum is read below without a test of
    // its own.
    if (vswr && !minimum) return fail("--vswr needs --min");
    if (length && !load) return fail("--length needs --load");

    // Handled before the others because loadFromMinimum needs the final h.Zo.
    if (z0) {
        const std::optional<double> v = optionNumber(*z0);
        if (!v || !(*v > 0)) return fail("--z0 takes a characteristic impedance above 0, not " + quoted(*z0));
        h.Zo = *v;
        h.zoGiven = true;
    }
    if (vswr) {
        // The word is tested first because optionNumber accepts digits only; infinity then passes
        // the check for 1 or more.
        std::optional<double> s = isInfiniteWord(*vswr) ? std::optional<double>(INFINITY) : optionNumber(*vswr);
        if (!s || !(*s >= 1))
            return fail("--vswr takes a standing-wave ratio of 1 or more (or Infinite), not " + quoted(*vswr));
        const std::optional<double> d = optionNumber(*minimum);
        if (!d || !(*d >= 0)) return fail("--min takes a distance of 0 or more wavelengths, not " + quoted(*minimum));
        const MeasuredLoadResult r = loadFromMinimum(*s, *d, h.Zo);
        if (r.error == MeasuredLoadError::OpenEnd)
            return fail("--vswr " + *vswr + " with --min " + *minimum +
                        " is an open end, which has no finite impedance");
        if (!r.load) return fail("--vswr " + *vswr + " with --min " + *minimum + " gives no load");
        h.kind = HandOver::Kind::Measured;
        h.measured = *r.load;
    }
    if (load) {
        const std::optional<Impedance> z = impedanceOf(*load);
        // Only the resistance is limited; the reactance may have either sign.
        if (!z || !(z->R >= 0))
            return fail("--load takes an impedance such as 95+110j with a resistance of 0 or more, not " +
                        quoted(*load));
        h.kind = HandOver::Kind::Load;
        h.R = z->R;
        h.X = z->X;
        if (length) {
            const std::optional<double> L = optionNumber(*length);
            if (!L || !(*L >= 0))
                return fail("--length takes a length of 0 or more wavelengths, not " + quoted(*length));
            h.lengthGiven = true;
            h.length = checkedLength(*L);
        }
    }
    return h;
}

}  // namespace orbisk
