// The field reader's decimal reading (the C library's in the "C" locale)
// against the standard library's own correctly rounded reading, which it
// replaces because not every platform the programs are built for has it for
// doubles: the same double, bit for bit, for every seed text of the fuzz target
// and a table of hard texts (subnormals, the ends of the range, huge
// exponents, 17 digits and more, halfway cases).
#include "numbers/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The reading by std::from_chars: blanks, tabs and line feeds dropped, the
// sign, digits with one point, an exponent with E or D (its leading zeros
// dropped), read as the nearest double; beyond the range the largest finite
// double, below it 0. Decimal texts only, not "&H" / "&O".
double fromCharsReading(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string mantissa;
    bool point = false, anyDigit = false;
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !point)); ++i) {
        point = point || s[i] == '.';
        anyDigit = anyDigit || isDigit(s[i]);
        mantissa.push_back(s[i]);
    }
    if (!anyDigit) return 0;
    long exponent = 0;
    if (i < s.size() && std::string_view("EeDd").find(s[i]) != std::string_view::npos) {
        size_t j = i + 1;
        const bool minus = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::string digits;
        for (; j < s.size() && isDigit(s[j]); ++j)
            if (!(digits.empty() && s[j] == '0')) digits.push_back(s[j]);
        // Beyond 7 digits the text is far outside the double range either way.
        digits = digits.substr(0, 7);
        if (!digits.empty()) exponent = (minus ? -1 : 1) * std::stol(digits);
    }
    const std::string number = mantissa + "e" + std::to_string(exponent);
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // The decimal exponent of the leading digit tells too large from too small.
        const size_t pointAt = std::min(mantissa.find('.'), mantissa.size());
        const size_t lead = mantissa.find_first_of("123456789");
        const long magnitude = lead < pointAt ? long(pointAt - lead) - 1 : long(pointAt) - long(lead);
        value = magnitude + exponent < 0 ? 0.0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

bool radixText(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    return s.size() >= 2 && s[0] == '&' && std::string_view("HhOo").find(s[1]) != std::string_view::npos;
}

void expectSameBits(const std::string& text, const std::string& name) {
    if (radixText(text)) return;
    const double got = num::fieldNumber(text);
    const double want = fromCharsReading(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
        << name << ": " << text.substr(0, 80) << " reads " << got << ", from_chars " << want;
}

TEST(FieldReading, SeedTextsReadAsTheStandardLibraryReadsThem) {
    int texts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RFL_FIELD_NUMBER_SEEDS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        expectSameBits(text, entry.path().filename().string());
        ++texts;
    }
    EXPECT_GE(texts, 60);
}

TEST(FieldReading, HardTextsReadAsTheStandardLibraryReadsThem) {
    std::ifstream file(RFL_FIELD_NUMBER_EDGES);
    ASSERT_TRUE(file);
    int texts = 0;
    for (std::string line; std::getline(file, line); ++texts) {
        const std::string at = std::string("line ").append(std::to_string(texts + 1));
        expectSameBits(line, at);
        // And the same with a sign and with blanks inside.
        expectSameBits(std::string("-").append(line), at + " negated");
        std::string spaced = line;
        spaced.insert(std::min<size_t>(3, spaced.size()), "\t ");
        expectSameBits(spaced, at + " with blanks");
    }
    EXPECT_GE(texts, 80);
}

// A few of the hard texts with the value they must give.
TEST(FieldReading, HardTextsGiveTheNearestDouble) {
    const double kMax = std::numeric_limits<double>::max();
    const double kTiny = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"4.9406564584124654e-324", kTiny},
        {"2.4703282292062328e-324", kTiny},  // just above half the smallest subnormal
        {"2.4703282292062327e-324", 0},      // just below it
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"1.7976931348623157e308", kMax},
        {"1.7976931348623159e308", kMax},  // beyond the range: saturates
        {"1e12345678", kMax},
        {"1e-12345678", 0},
        {"9007199254740993", 9007199254740992.0},  // halfway: to even
        {"9007199254740995", 9007199254740996.0},  // halfway: to even
        {"9007199254740993.0000000000000000001", 9007199254740994.0},
        {"1e23", 1e23},
        {"0.1000000000000000055511151231257827", 0.1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(num::fieldNumber(c.text)), std::bit_cast<std::uint64_t>(c.value))
            << c.text;
}

}  // namespace
