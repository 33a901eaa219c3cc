// The number rules: reading field text, writing field text and its variants,
// whole part and the two roundings.
#include "numbers/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// One reading rule as a row: the text goes to fieldNumber, and the result must equal value
// exactly, with no tolerance.
struct ReadCase {
    const char* text;
    double value;
};

// Adds nothing to its base: the suite name ties TEST_P to the rows below, and each row runs as a
// test of its own.
class FieldNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(FieldNumberTest, ReadsTheNumberAtTheStart) {
    // EXPECT_EQ holds -0.0 and 0 equal, so the row "-1e-400" passes with either sign of zero. The
    // brackets make leading blanks visible in a failure.
    EXPECT_EQ(num::fieldNumber(GetParam().text), GetParam().value) << "text: [" << GetParam().text << "]";
}

// Blanks, tabs and line feeds are skipped even between digits, so "1 2\t3\n4" is 1234, but a
// carriage return ends the number. An exponent without digits is dropped ("1e+" is 1), and an
// octal run stops at the first digit that does not fit ("&o78" is 7).
INSTANTIATE_TEST_SUITE_P(
    Rules, FieldNumberTest,
    testing::Values(ReadCase{"", 0}, ReadCase{"abc", 0}, ReadCase{"-", 0}, ReadCase{".", 0}, ReadCase{"-.", 0},
                    ReadCase{"20.1", 20.1}, ReadCase{" 20.1", 20.1}, ReadCase{"12abc", 12}, ReadCase{"1 2\t3\n4", 1234},
                    ReadCase{"- 5", -5}, ReadCase{"+5", 5}, ReadCase{"  .5", 0.5}, ReadCase{"-.25", -0.25},
                    ReadCase{"1.2.3", 1.2}, ReadCase{"3.", 3}, ReadCase{"1e3", 1000}, ReadCase{"1E+3", 1000},
                    ReadCase{"2.5e-3", 0.0025}, ReadCase{"1D2", 100}, ReadCase{"1d-2", 0.01}, ReadCase{"1e", 1},
                    ReadCase{"1e+", 1}, ReadCase{"1ex5", 1}, ReadCase{"1 e 2", 100}, ReadCase{"--5", 0},
                    ReadCase{"5-3", 5}, ReadCase{"1,5", 1}, ReadCase{"\r5", 0}, ReadCase{"&H1F", 31},
                    ReadCase{"&hff", 255}, ReadCase{"&O17", 15}, ReadCase{"&o78", 7}, ReadCase{" &H 10", 16},
                    ReadCase{"&H", 0}, ReadCase{"&Hxyz", 0}, ReadCase{"&X12", 0},
                    ReadCase{"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0}, ReadCase{"MeterOff", 0},
                    ReadCase{"1e-320", 1e-320}, ReadCase{"1e-400", 0}, ReadCase{"-1e-400", -0.0},
                    ReadCase{"1e999", std::numeric_limits<double>::max()}, ReadCase{"-1e308", -1e308},
                    ReadCase{"1e0000000000000000000003", 1000}, ReadCase{"0e99999999999", 0}, ReadCase{"NaN", 0},
                    ReadCase{"inf", 0}, ReadCase{"Infinite", 0}));

TEST(FieldNumber, HugeDigitRunsSaturateInsteadOfOverflowing) {
    // About 1e400, past the largest double of about 1.8e308.
    EXPECT_EQ(num::fieldNumber(std::string(400, '9')), std::numeric_limits<double>::max());
    // 300 hex digits make about 2^1200, while a double ends just below 2^1024.
    EXPECT_EQ(num::fieldNumber("&H" + std::string(300, 'F')), std::numeric_limits<double>::max());
    // The value is 1e-5001, far below the smallest denormal, so it reads as zero.
    EXPECT_EQ(num::fieldNumber("0." + std::string(5000, '0') + "1"), 0);
}

// The same value in three forms: 0.5 is " .5", "0.5" and " 0.5 ".
struct WriteCase {
    double value;
    // A blank or a minus sign comes first, and no zero stands before the point.
    const char* field;
    // No blank for a positive number, and the zero before the point is kept.
    const char* plain;
    // The sign place of the first form, the zero of the second, and a blank at the end.
    const char* printed;
};

class FieldTextTest : public testing::TestWithParam<WriteCase> {};

TEST_P(FieldTextTest, WritesFifteenDigitsInTheThreeForms) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(num::fieldText(c.value), c.field);
    EXPECT_EQ(num::plainNumberText(c.value), c.plain);
    EXPECT_EQ(num::printedNumber(c.value), c.printed);
}

// These rows fix where the exponent form starts: 123456789012345 is written out but 1e15 is not,
// and 0.00001 is written out but 0.000001 is not. Fifteen digits also hide the error of repeated
// subtraction, so 20 - 0.1 - 0.1 - 0.1 is " 19.7".
INSTANTIATE_TEST_SUITE_P(
    Rules, FieldTextTest,
    testing::Values(
        WriteCase{20, " 20", "20", " 20 "}, WriteCase{0.5, " .5", "0.5", " 0.5 "},
        WriteCase{-0.25, "-.25", "-0.25", "-0.25 "}, WriteCase{0, " 0", "0", " 0 "}, WriteCase{-0.0, " 0", "0", " 0 "},
        WriteCase{550.0 / 9, " 61.1111111111111", "61.1111111111111", " 61.1111111111111 "},
        WriteCase{450.0 / 11, " 40.9090909090909", "40.9090909090909", " 40.9090909090909 "},
        WriteCase{999999, " 999999", "999999", " 999999 "}, WriteCase{13.33333, " 13.33333", "13.33333", " 13.33333 "},
        WriteCase{19.7, " 19.7", "19.7", " 19.7 "}, WriteCase{20 - 0.1 - 0.1 - 0.1, " 19.7", "19.7", " 19.7 "},
        WriteCase{0.7 - 0.5, " .2", "0.2", " 0.2 "}, WriteCase{1.1, " 1.1", "1.1", " 1.1 "},
        WriteCase{1e16, " 1E+16", "1E+16", " 1E+16 "}, WriteCase{1e15, " 1E+15", "1E+15", " 1E+15 "},
        WriteCase{123456789012345, " 123456789012345", "123456789012345", " 123456789012345 "},
        WriteCase{-1.5e-7, "-1.5E-07", "-1.5E-07", "-1.5E-07 "}, WriteCase{0.00001, " .00001", "0.00001", " 0.00001 "},
        WriteCase{0.000001, " 1E-06", "1E-06", " 1E-06 "}, WriteCase{1e308, " 1E+308", "1E+308", " 1E+308 "},
        WriteCase{2.5e-320, " 2.49997216795671E-320", "2.49997216795671E-320", " 2.49997216795671E-320 "},
        WriteCase{10000.49, " 10000.49", "10000.49", " 10000.49 "},
        WriteCase{50.000332037477, " 50.000332037477", "50.000332037477", " 50.000332037477 "}));

// Only the absence of these words is required; which text stands for such a value is left open.
TEST(FieldText, NeverWritesNanOrInf) {
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        for (const std::string& s : {num::fieldText(v), num::plainNumberText(v), num::printedNumber(v)}) {
            EXPECT_EQ(s.find("nan"), std::string::npos) << s;
            EXPECT_EQ(s.find("inf"), std::string::npos) << s;
        }
    }
}

// The 15-digit value of v, as the text would carry it.
double fifteenDigits(double v) {
    char buf[64];
    // The precision counts digits after the point, so 14 gives fifteen in all. No terminator is
    // written, so res.ptr marks the end.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double back = 0;
    // Rounded up past the largest double, the text reads as the largest double.
    if (std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range)
        return std::copysign(std::numeric_limits<double>::max(), v);
    return back;
}

TEST(FieldText, ReadsBackAsTheFifteenDigitValue) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 rng(20261222);
    // Edges come first: the ends of the double range, and both sides of the changes to exponent
    // form at 1e-5 and 1e15.
    std::vector<double> values = {std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  1e-5,
                                  9.99999999999999e-6,
                                  1e15,
                                  999999999999999.0,
                                  0.1,
                                  1.0 / 3};
    std::uniform_int_distribution<uint64_t> bits;
    while (values.size() < 200000) {
        double v;
        const uint64_t b = bits(rng);
        std::memcpy(&v, &b, sizeof v);
        // Random bits can also form a NaN or an infinity, which have no digits to read back.
        if (std::isfinite(v)) values.push_back(v);
        // Values of everyday size too, not only extreme exponents.
        values.push_back(std::ldexp(static_cast<double>(b >> 11) / 9007199254740992.0, static_cast<int>(b % 120) - 60));
    }
    for (double v : values) {
        const std::string text = num::fieldText(v);
        const double expected = fifteenDigits(v);
        // The comparison is with the fifteen-digit value, not v: 1.0 / 3 comes back as
        // 0.333333333333333, a different double.
        ASSERT_EQ(num::fieldNumber(text), expected == 0 ? 0.0 : expected) << text << " from " << v;
        // The longest text is a sign, fifteen digits, a point and an exponent such as E-308: 1 +
        // 15 + 1 + 5 = 22.
        ASSERT_LE(text.size(), 22u) << text;
        ASSERT_EQ(num::fieldNumber(num::plainNumberText(v)), num::fieldNumber(text));
    }
}

TEST(WholePart, IsTheLargestWholeNumberNotAbove) {
    // Down, not toward zero: a cast to int would give -2.
    EXPECT_EQ(num::wholePart(-2.5), -3);
    EXPECT_EQ(num::wholePart(20.7), 20);
    EXPECT_EQ(num::wholePart(-0.5), -1);
    EXPECT_EQ(num::wholePart(53.9), 53);
    EXPECT_EQ(num::wholePart(2), 2);
}

// 0.12345 scales to 1234.5 and goes to the even 1234, while 0.12355 scales to 1235.5 and goes to
// 1236. 0.00015 scales to just under 1.5, so it gives 0.0001 and not the even 0.0002.
TEST(Round4, TakesTheNearestMultipleAndExactHalvesToEven) {
    struct {
        double in, out;
    } cases[] = {
        {1.17551, 1.1755},
        {0.850685, 0.8507},
        {0.0000999951, 0.0001},
        {10000.4900049, 10000.49},
        // Halves of the scaled double go to even; a scaled value just off a half does not.
        {0.00005, 0},
        {0.00025, 0.0002},
        {0.12345, 0.1234},
        {0.12355, 0.1236},
        {0.99995, 1.0},
        {0.00015, 0.0001},
        {1.00005, 1.0001},
        {-0.00025, -0.0002},
        {2.5e-5, 0},
        {-0.00004, 0},
        {1e300, 1e300},
    };
    for (const auto& c : cases) EXPECT_EQ(num::round4(c.in), c.out) << c.in;
    // The table cannot tell -0.0 from 0, so the sign is checked separately.
    EXPECT_FALSE(std::signbit(num::round4(-0.00004)));
}

// Halves of the scaled value go up, toward the larger number (where round4
// takes the even one); the scaled double just below a half goes down.
TEST(RoundHalfUp, TakesTheNearestAndHalvesUpward) {
    // Upward holds for negative values too: -0.0625 to 3 places scales to -62.5 and gives -0.062,
    // not -0.063.
    struct {
        double in;
        int places;
        double out;
    } cases[] = {
        {0.1625, 3, 0.163},
        {0.0625, 3, 0.063},
        {0.125, 2, 0.13},
        {2.5, 0, 3},
        {-2.5, 0, -2},
        {-0.0625, 3, -0.062},
        {-21.15, 1, -21.1},
        {999.004, 2, 999.0},
        {126.84, 1, 126.8},
        {2.615, 2, 2.62},
        {1.005, 2, 1.0},  // 1.005 scales to 100.49999999999999: below the
                          // half
        {1e300, 2, 1e300},
    };
    for (const auto& c : cases) EXPECT_EQ(num::roundHalfUp(c.in, c.places), c.out) << c.in << " to " << c.places;
}

}  // namespace
