#include "catalogue.h"

#include "numbers/numbers.h"

#include <array>
#include <string>

namespace vantrel {
namespace {

// The fixed terminations: open and short ends, resistors and attenuators.
struct Fixed {
    std::string_view name;
    Termination value;
};

constexpr std::array<Fixed, 15> kFixed{{
    {"Unterminated", {62.5, 999999, 0}},
    {"WO3", {66.2, 999999, 0}},
    {"WN3", {66.2, 0, 0}},
    {"L10L", {72.5, 999999, 0}},
    {"L10L+WO3", {76.2, 999999, 0}},
    {"L10L+WN3", {76.2, 0, 0}},
    {"50 Ohm", {66.3, 50, 0}},
    {"100 Ohm", {66.3, 100, 0}},
    {"200 Ohm", {66.3, 200, 0}},
    {"3dB Atten. (Open)", {73.7, 150, 0}},
    {"3dB Atten. (Short)", {73.7, 13.33333, 0}},
    {"6dB Atten. (Open)", {73.7, 83.33333, 0}},
    {"6dB Atten. (Short)", {73.7, 30, 0}},
    // The 10 dB attenuators' double quotients, the same bits as a division when chosen.
    {"10dB Atten. (Open)", {73.7, 550.0 / 9.0, 0}},
    {"10dB Atten. (Short)", {73.7, 450.0 / 11.0, 0}},
}};

// Series loads "Load 01" .. "Load 40": a resistance by tens group in series
// with an inductance constant L by last digit (microhenries when f is in MHz).
constexpr double kSeriesPosition = 66.2;                              // cm
constexpr std::array<double, 4> kSeriesResistance{80, 95, 110, 125};  // ohms
constexpr std::array<double, 10> kSeriesL{
    // by last digit 1..9, then 0
    0.013263, 0.0159155, 0.0185681, 0.02122066, 0.02387324, 0.0265258, 0.0291784, 0.031831, 0.0344836, 0.03713615};

const std::array<std::string_view, 55>& names() {
    static const std::array<std::string, 40> seriesNames = [] {
        std::array<std::string, 40> out;
        for (int n = 1; n <= 40; ++n) out[n - 1] = "Load " + std::string(n < 10 ? "0" : "") + std::to_string(n);
        return out;
    }();
    static const std::array<std::string_view, 55> all = [] {
        std::array<std::string_view, 55> out;
        for (size_t i = 0; i < kFixed.size(); ++i) out[i] = kFixed[i].name;
        for (size_t i = 0; i < seriesNames.size(); ++i) out[kFixed.size() + i] = seriesNames[i];
        return out;
    }();
    return all;
}

}  // namespace

std::span<const std::string_view> terminationNames() { return names(); }

Termination terminationFor(std::string_view name, double frequencyMHz) {
    const auto& all = names();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != name) continue;
        if (i < kFixed.size()) return kFixed[i].value;
        const size_t n = i - kFixed.size() + 1;  // 1 .. 40
        const double L = kSeriesL[(n + 9) % 10];
        // Reactance of L at f, in this order: 2 times L, times pi, times f.
        const double reactance = 2 * L * num::kPi * frequencyMHz;
        return {kSeriesPosition, kSeriesResistance[(n - 1) / 10], reactance};
    }
    return {0, 0, 0};
}

}  // namespace vantrel
