/*
 * Draws hidden loads from a seed, grades typed impedances against them, and prints sheets with the
 * true values and the expected readings. hiddenLoads derives the loads from the seed, so a saved
 * exercise holds the seed and no impedance. Exercise::answer parses the text, takes the distance
 * between the two reflection coefficients, stores it in ten-thousandths if it counts, and shows
 * the true load where the choices let it. The answer counts, the shown flags and the counted
 * distances share the load's index; finished, score and status are worked out from them on demand.
 * state writes them as text, and fromState accepts only text that fits the same rules.
 */
#include "lab.h"

#include "numbers/numbers.h"
#include "probe.h"
#include "sweep.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace vantrel {
namespace {

constexpr double kZ0 = 50;  // ohms, the line's characteristic impedance

// 50 ohms gives 0, a short gives -1, and 100 ohms gives 50 / 150 = 1/3.
std::complex<double> gammaOf(std::complex<double> z) { return (z - kZ0) / (z + kZ0); }

std::string plain(double v) { return num::plainNumberText(v); }
// The test comes before the rounding because exactSwr returns infinity for a full reflection.
std::string places4(double v) { return std::isfinite(v) ? plain(num::round4(v)) : std::string("Infinite"); }

// The program's own generator (splitmix64): the same numbers from the same
// seed on every machine and with every compiler, which the standard
// library's distributions do not promise.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    // Unsigned arithmetic wraps by definition, which the additions and multiplications here rely
    // on. A changed constant or shift would give old seeds other loads.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi (the tiny bias of the remainder is of no
    // matter for homework loads).
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    int sign() { return next() % 2 ? 1 : -1; }

private:
    std::uint64_t state_;
};

// A load of each kind, in ohms.
HiddenLoad drawLoad(HiddenKind kind, SplitMix64& g) {
    switch (kind) {
        case HiddenKind::Resistive: {
            // 10 to 39 or 60 to 300 ohms: never close enough to 50 to look matched.
            int r = g.between(10, 280);
            // Moves the upper part of the draw past the gap: 39 stays 39, 40 becomes 60 and 280
            // becomes 300.
            if (r >= 40) r += 20;
            return {kind, {static_cast<double>(r), 0}};
        }
        case HiddenKind::Reactive:  // a pure reactance, |Gamma| = 1
            return {kind, {0, static_cast<double>(g.sign() * g.between(25, 250))}};
        case HiddenKind::NearShort:
            // Values in braces are evaluated from left to right, so the resistance is drawn before
            // the reactance.
            return {kind, {static_cast<double>(g.between(1, 5)), static_cast<double>(g.between(-5, 5))}};
        case HiddenKind::NearOpen:
            return {kind, {static_cast<double>(g.between(1000, 5000)), static_cast<double>(g.between(-500, 500))}};
        case HiddenKind::General:
            break;
    }
    // Drawn in a statement of its own, which puts it before the draws for the reactance.
    const double r = g.between(20, 200);
    return {kind, {r, static_cast<double>(g.sign() * g.between(20, 200))}};
}

// Reads "digits[.digits]" at the start of s; its length, 0 when there is none.
size_t numberLength(std::string_view s) {
    size_t i = 0, digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    // Digits may be missing on one side of the point: "5." and ".5" both have length 2. A lone "."
    // has no digit and gives 0.
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    return digits ? i : 0;
}

}  // namespace

LoadReading reduceReading(double swr, double minimumCm, double loadCm, double frequencyMHz) {
    LoadReading r{};
    r.swr = swr;
    r.minimum = minimumCm;
    r.load = loadCm;
    r.frequency = frequencyMHz;
    r.distanceCm = loadCm - minimumCm;
    r.wavelength = wavelengthCm(frequencyMHz);
    // The pattern repeats every half wavelength, so whole halves are dropped. fmod keeps the sign
    // of its first argument, and a minimum beyond the load gives a negative distance: -0.2 becomes
    // 0.3 on the next line.
    double d = std::fmod(r.distanceCm / r.wavelength, 0.5);
    if (d < 0) d += 0.5;
    r.distanceWavelengths = d;
    // At a voltage minimum the line's impedance is real and is Z0 over the SWR: an SWR of 2 gives
    // 25 ohms.
    r.minimumOhms = kZ0 / swr;
    return r;
}

std::array<std::string, 4> handOverArguments(const LoadReading& r) {
    return {"--vswr", places4(r.swr), "--min", places4(r.distanceWavelengths)};
}

std::string handOverLine(const LoadReading& r) {
    const auto a = handOverArguments(r);
    return a[0] + " " + a[1] + " " + a[2] + " " + a[3];
}

double exactSwr(std::complex<double> z) {
    const double g = std::abs(gammaOf(z));
    // A pure reactance has |Gamma| = 1 but for the last bits of the division.
    if (g >= 1 - 1e-12) return std::numeric_limits<double>::infinity();
    // The test above keeps g below 1 here, so the divisor is positive. 100 ohms has g = 1/3 and
    // gives (4/3) / (2/3) = 2.
    return (1 + g) / (1 - g);
}

double exactMinimum(std::complex<double> z) {
    // |1 + Gamma e^(-2j beta d)| is least where arg Gamma - 2 beta d = -pi.
    const double pi = std::acos(-1.0);
    // arg lies in -pi to pi, so the quotient lies in 0 to 0.5, and fmod folds 0.5 to 0, the same
    // place in the pattern. A short has the angle pi and gives 0, a minimum at the load itself;
    // 100 ohms has the angle 0 and gives 0.25.
    double d = std::fmod((std::arg(gammaOf(z)) + pi) / (4 * pi), 0.5);
    if (d < 0) d += 0.5;
    return d;
}

const char* kindName(HiddenKind kind) {
    switch (kind) {
        case HiddenKind::Resistive:
            return "resistive";
        case HiddenKind::Reactive:
            return "reactive";
        case HiddenKind::NearShort:
            return "near short";
        case HiddenKind::NearOpen:
            return "near open";
        case HiddenKind::General:
            return "general";
    }
    return "";
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    // The largest seed has 19 digits, and any 19 digits fit in 64 unsigned bits, so from_chars
    // cannot overflow. The signed limit is tested further down.
    if (text.empty() || text.size() > 19) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return v;
}

std::string seedRefusal(std::string_view text) {
    std::string out = "a seed is a whole number from 0 to 9223372036854775807, not '";
    return out.append(text).append("'");
}

std::array<HiddenLoad, kHiddenLoads> hiddenLoads(std::uint64_t seed) {
    // One generator serves the shuffle and then the loads in index order. An added, removed or
    // moved draw would change the loads that a seed gives.
    SplitMix64 g(seed);
    std::array<HiddenKind, kHiddenLoads> kinds{HiddenKind::Resistive, HiddenKind::Reactive, HiddenKind::NearShort,
                                               HiddenKind::NearOpen, HiddenKind::General};
    // Their order shuffled, so that the name tells nothing of the kind.
    for (int i = kHiddenLoads - 1; i > 0; --i)
        std::swap(kinds[static_cast<size_t>(i)], kinds[static_cast<size_t>(g.between(0, i))]);
    std::array<HiddenLoad, kHiddenLoads> loads{};
    for (size_t i = 0; i < loads.size(); ++i) loads[i] = drawLoad(kinds[i], g);
    return loads;
}

std::string hiddenName(int index) { return "Unknown " + std::to_string(index + 1); }

// The inverse of hiddenName, by exact text; other names give -1.
int hiddenIndex(std::string_view name) {
    for (int i = 0; i < kHiddenLoads; ++i)
        if (name == hiddenName(i)) return i;
    return -1;
}

std::string answerSheet(std::uint64_t seed, double f) {
    const double lambda = wavelengthCm(f);
    std::string out = "Exercise " + std::to_string(seed) + ": the hidden loads at " + plain(kHiddenPosition) +
                      " cm on the 50-ohm line, at " + plain(f) + " MHz (wavelength " +
                      plain(num::roundHalfUp(lambda, 2)) + " cm)\n";
    const auto loads = hiddenLoads(seed);
    for (int i = 0; i < kHiddenLoads; ++i) {
        const HiddenLoad& h = loads[static_cast<size_t>(i)];
        const double d = exactMinimum(h.z);
        // The minima on the probe's travel, from the generator's end: the
        // load's position less d and whole half wavelengths.
        std::vector<std::string> at;
        // Each k lies half a wavelength further from the load, so p falls and the break ends the
        // loop; 1000 is just a ceiling.
        for (int k = 0; k < 1000; ++k) {
            const double p = kHiddenPosition - (d + 0.5 * k) * lambda;
            // The margin of 1e-9 here and on the next line keeps a minimum that lies on an end of
            // the travel but misses it by rounding.
            if (p < kSweepFrom - 1e-9) break;
            // Put in front because p falls as k grows, so the sheet lists the positions in rising
            // order.
            if (p <= kSweepTo + 1e-9) at.insert(at.begin(), plain(num::roundHalfUp(p, 1)));
        }
        std::string minima;
        for (const std::string& p : at) minima += (minima.empty() ? "" : ", ") + p;
        out += hiddenName(i) + ": " + impedanceText(h.z) + " (" + kindName(h.kind) + "), SWR " +
               places4(exactSwr(h.z)) + ", a minimum " + places4(d) + " wavelength (" +
               plain(num::roundHalfUp(d * lambda, 2)) + " cm) from the load" +
               (minima.empty() ? std::string() : "; minima at " + minima + " cm") + "\n";
    }
    return out;
}

std::optional<std::complex<double>> parseImpedance(std::string_view text) {
    // Blanks are skipped, but not between two parts of one number or two
    // terms without a sign: "95 110" is no impedance.
    auto part = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'j' || c == 'i'; };
    std::string s;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A sign is not a part, so "95 + 110j" passes, while "110 j" is refused.
        if (blank && !s.empty() && part(s.back()) && part(c)) return std::nullopt;
        blank = false;
        s += c;
    }
    if (s.empty()) return std::nullopt;
    // Optionals tell a part not yet given from one given as 0, so "0+5" is refused as two real
    // parts.
    std::optional<double> re, im;
    size_t i = 0;
    while (i < s.size()) {
        double sign = 1;
        if (s[i] == '+' || s[i] == '-') {
            sign = s[i] == '-' ? -1 : 1;
            ++i;
        } else if (i > 0) {
            return std::nullopt;  // two terms without a sign between them
        }
        const bool jFirst = i < s.size() && (s[i] == 'j' || s[i] == 'i');
        if (jFirst) ++i;
        const size_t n = numberLength(std::string_view(s).substr(i));
        // Refuses a sign or a j without digits, as in "95+j".
        if (!n) return std::nullopt;
        const double v = sign * num::fieldNumber(std::string_view(s).substr(i, n));
        i += n;
        // Looked for only when no j came first. In "j5j" the last letter is left over, and the
        // next round refuses it as a term without a sign.
        const bool jAfter = !jFirst && i < s.size() && (s[i] == 'j' || s[i] == 'i');
        if (jAfter) ++i;
        std::optional<double>& part = jFirst || jAfter ? im : re;
        if (part) return std::nullopt;  // two real or two imaginary parts
        part = v;
    }
    // A part that was not typed is 0: "j110" is a pure reactance.
    return std::complex<double>(re.value_or(0), im.value_or(0));
}

std::optional<std::complex<double>> answerImpedance(std::string_view text) {
    const std::optional<std::complex<double>> z = parseImpedance(text);
    if (!z) return std::nullopt;
    const double r = z->real(), x = z->imag();
    // A resistance of 0 is allowed, since drawLoad gives pure reactances. With r at 0 or more, the
    // divisor in answerDistance is at least 50 squared.
    if (!std::isfinite(r) || !std::isfinite(x) || !(r >= 0)) return std::nullopt;
    if (!(r < kLargestAnswer) || !(std::fabs(x) < kLargestAnswer)) return std::nullopt;
    return z;
}

std::string impedanceText(std::complex<double> z) {
    // The magnitude is rounded and the sign added afterwards, so + and - round alike. A reactance
    // that rounds to 0 is left out: 50 - j0.004 reads "50 ohms".
    const double x = num::roundHalfUp(std::abs(z.imag()), 2);
    std::string out = plain(num::roundHalfUp(z.real(), 2));
    if (x != 0) out += (z.imag() < 0 ? " - j" : " + j") + plain(x);
    return out + " ohms";
}

double answerDistance(std::complex<double> answer, std::complex<double> truth) {
    // Each Gamma written out rather than by the library's complex division,
    // whose scaling differs between compilers for very large parts.
    auto gamma = [](std::complex<double> z) {
        // Numerator and divisor are multiplied by the conjugate of z + Z0, which makes the divisor
        // d real. For 100 ohms this is 50 x 150 / 22500 = 1/3. With r at 0 or more, |Gamma| is at
        // most 1, so two of them lie at most 2 apart.
        const double r = z.real(), x = z.imag(), d = (r + kZ0) * (r + kZ0) + x * x;
        return std::complex<double>(((r - kZ0) * (r + kZ0) + x * x) / d, 2 * kZ0 * x / d);
    };
    return std::abs(gamma(answer) - gamma(truth));
}

// The bounds are exclusive: 0.02 gives 15, 0.05 gives 8 and 0.15 gives 0. verdictOf uses the same
// three, so points and words must be changed together.
int answerPoints(double d) { return d < 0.02 ? kLoadPoints : d < 0.05 ? 15 : d < 0.15 ? 8 : 0; }

// The negated first test sends a NaN to "far off", matching the 0 points it gets.
const char* verdictOf(double d) {
    return !(d < 0.15) ? "far off" : d < 0.02 ? "very close" : d < 0.05 ? "close" : "near, not there yet";
}

std::string teacherSheet(std::uint64_t seed, const ExerciseChoices& choices) {
    // front() needs a frequency in the list; the default has one and readChoices refuses an empty
    // list.
    std::string out = answerSheet(seed, choices.frequencies.front()) + choicesText(choices) + "\n";
    const auto loads = hiddenLoads(seed);
    for (double f : choices.frequencies) {
        out += "What a student measures at " + plain(f) +
               " MHz on the 1 mm grid, the reference stored at the highest voltage:\n";
        for (int i = 0; i < kHiddenLoads; ++i) {
            const std::complex<double> z = loads[static_cast<size_t>(i)].z;
            // The probe's places a student reaches with the millimetre steps, as the field reads them back.
            MeasureInputs in{0, kHiddenPosition, z.real(), z.imag(), f, 1};
            // These starting values let the first reading of 0 or more replace both.
            double highest = -1, lowest = std::numeric_limits<double>::infinity(), atHighest = 0, atLowest = 0;
            // Whole millimetres from 2.0 to 53.0 cm. Dividing a whole number each time avoids the
            // error that adding 0.1 would build up. Of equal voltages the first place is kept, as
            // the comparisons are strict.
            for (int k = 20; k <= 530; ++k) {
                in.probe = k / 10.0;
                const double e = measure(in).E;
                if (e > highest) highest = e, atHighest = in.probe;
                if (e < lowest) lowest = e, atLowest = in.probe;
            }
            // Store Reference keeps the voltage as its readout shows it.
            in.reference = num::fieldNumber(readoutText(highest));
            // The probe moves to the minimum after the reference is stored, since s is read with
            // both in place.
            in.probe = atLowest;
            std::string swr = readoutText(measure(in).s);
            swr.erase(0, swr.find_first_not_of(' '));
            out += hiddenName(i) + ": SWR " + swr + " at " + plain(atLowest) + " cm (the highest voltage at " +
                   plain(atHighest) + " cm; the ideal SWR " + places4(exactSwr(z)) + ")\n";
        }
    }
    return out;
}

Exercise::Exercise(std::uint64_t seed, ExerciseChoices choices)
    : seed_(seed), choices_(std::move(choices)), loads_(hiddenLoads(seed)) {}

// The index is used unchecked here and in the other methods, so it must be that of a load, as
// hiddenIndex gives for a known name.
bool Exercise::canAnswer(int index) const {
    return choices_.tries == 0 || answers_[static_cast<size_t>(index)] < choices_.tries;
}

bool Exercise::canReveal(int index) const {
    switch (choices_.reveal) {
        case ExerciseReveal::OnRequest:
            return true;
        case ExerciseReveal::AfterLastTry:
            // With tries at 0, countedTries() is 2, so the load can be shown after the second
            // answer.
            return answers_[static_cast<size_t>(index)] >= choices_.countedTries();
        case ExerciseReveal::Never:
            break;
    }
    return false;
}

// A shown load is finished even with tries left, because answers after that no longer count.
bool Exercise::finished(int index) const {
    const size_t i = static_cast<size_t>(index);
    return revealed_[i] || answers_[i] >= choices_.countedTries();
}

int Exercise::score() const {
    int sum = 0;
    // The best counted answer stands for the load, so a worse later one costs nothing; a load
    // without one adds 0.
    for (const std::vector<int>& load : counted_) {
        int best = 0;
        // Back from ten-thousandths: 195 becomes 0.0195. 200 / 1e4 is the same double as 0.02, so
        // the bounds hold as they do for the distance itself.
        for (int d : load) best = std::max(best, answerPoints(d / 1e4));
        sum += best;
    }
    return sum;
}

std::string Exercise::status() const {
    bool any = false, all = true;
    for (int i = 0; i < kHiddenLoads; ++i) {
        any = any || answers_[static_cast<size_t>(i)] > 0;
        all = all && finished(i);
    }
    // An answer is required because a pass mark of 0 would otherwise be reached before the student
    // starts. The score is tested before the finished loads, so an exercise can pass with loads
    // still open.
    if (any && score() >= choices_.passMark) return "passed";
    return all ? "failed" : "incomplete";
}

std::string Exercise::answer(int index, std::string_view text) {
    const std::optional<std::complex<double>> z = answerImpedance(text);
    const std::string name = hiddenName(index);
    // Text that cannot be read returns before the count goes up, so it costs no try.
    if (!z) return std::string("'").append(text).append("' is no impedance: type it in ohms, as 95+110j or 95-j110.");
    const size_t i = static_cast<size_t>(index);
    if (!canAnswer(index))
        return name + ": no tries left for this load (" + std::to_string(choices_.tries) + " of " +
               std::to_string(choices_.tries) + " used).";
    ++answers_[i];
    const std::complex<double> truth = loads_[i].z;
    // The verdict of the distance as printed, so that the two always agree
    // (0.0195 is very close, 0.0505 near).
    const double d = num::roundHalfUp(answerDistance(*z, truth), 4);
    // Settled before the reveal below, so the answer that brings up the true load still counts
    // itself.
    const bool counts = !revealed_[i] && counted_[i].size() < static_cast<size_t>(choices_.countedTries());
    // Rounded rather than cut off, as d * 1e4 can land just under the whole number.
    if (counts) counted_[i].push_back(static_cast<int>(std::lround(d * 1e4)));
    lastGraded_ = Graded{index, answers_[i], impedanceText(*z), d, counts};
    ++judged_;
    std::string out = name + ": " + impedanceText(*z) + " lies " + plain(d) +
                      " from the true load on the chart (|\u0393 answer \u2212 \u0393 true|): " + verdictOf(d) + ".";
    // Falls below 0 when answers without limit go on after the second.
    const int left = choices_.countedTries() - answers_[i];
    const bool shows = choices_.reveal != ExerciseReveal::Never;
    // reveal cannot refuse here: either no counted tries are left, which satisfies both settings
    // that show the load, or it has been shown already.
    if (shows && (left <= 0 || revealed_[i])) return out + "\n" + reveal(index);
    if (left > 0) {
        // With tries at 0, left is above 0 after the first answer alone, so the text can speak of
        // a second.
        if (choices_.tries == 0)
            return out + (shows ? "\nA second answer shows the true load." : "\nA second answer counts too.");
        return out + "\nTries left for this load: " + std::to_string(left) + ".";
    }
    // Reached when the load is never to be shown and no counted tries are left; the other cases
    // have returned.
    return out +
           (choices_.tries ? "\nThat was the last try for this load." : "\nFurther answers to this load do not count.");
}

std::string Exercise::reveal(int index) {
    // The empty text means that the choices do not let the load be shown yet, and nothing is
    // changed. Otherwise the flag set below stops further answers from counting.
    if (!canReveal(index)) return {};
    const size_t i = static_cast<size_t>(index);
    revealed_[i] = true;
    const std::complex<double> z = loads_[i].z;
    return hiddenName(index) + " is " + impedanceText(z) + " (SWR " + places4(exactSwr(z)) + ", a minimum " +
           places4(exactMinimum(z)) + " wavelength from the load).";
}

namespace {

// fromState refuses any other first part, so a new layout of the text needs a new value here.
constexpr char kStateVersion[] = "v1";
// Must fit in the three digits that fromState reads for this number.
constexpr int kMostAnswersKept = 999;  // a load's answers as the state keeps them

// The parts of text between separators.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // The result has at least one part, as empty text gives one empty part; fromState reads
    // fields[0] on that ground. The parts are views, so the text must outlive them.
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Plain digits, at most digits of them, up to most; none for anything else.
std::optional<int> count(std::string_view text, size_t digits, int most) {
    // The cap on digits also guards the sum: with the 3 and 5 that fromState passes, v stays below
    // 100000.
    if (text.empty() || text.size() > digits) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v <= most ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

std::string Exercise::state() const {
    // The choices' place is empty when they are the default, but its separator stays, so the loads
    // start at the fourth part.
    std::string out = std::string(kStateVersion) + ";" + std::to_string(seed_) + ";" + choicesFragment(choices_);
    for (size_t i = 0; i < loads_.size(); ++i) {
        // "2r/812/195" is a load with two answers, shown, whose counted distances are 0.0812 and
        // 0.0195. The count is capped so that fromState can read it back.
        out += ";" + std::to_string(std::min(answers_[i], kMostAnswersKept)) + (revealed_[i] ? "r" : "");
        for (int d : counted_[i]) out += "/" + std::to_string(d);
    }
    return out;
}

std::optional<Exercise> Exercise::fromState(std::string_view text) {
    if (text.size() > kLargestState) return std::nullopt;
    const std::vector<std::string_view> parts = split(text, ';');
    if (parts.size() != 3 + kHiddenLoads || parts[0] != kStateVersion) return std::nullopt;
    const std::optional<std::uint64_t> seed = parseSeed(parts[1]);
    if (!seed) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!parts[2].empty()) {
        // The first "&" is required and then cut off; left in, it would give split an empty first
        // pair.
        if (parts[2][0] != '&') return std::nullopt;
        for (std::string_view pair : split(parts[2].substr(1), '&')) {
            const size_t eq = pair.find('=');
            // Unknown names are refused here because readChoices passes over them without a
            // refusal.
            if (eq == std::string_view::npos || !isChoiceKey(pair.substr(0, eq))) return std::nullopt;
            pairs.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        }
    }
    const ChoicesRead read = readChoices(pairs);
    // Only the form the state is written in: one text for one exercise.
    if (!read.choices || choicesFragment(*read.choices) != parts[2]) return std::nullopt;
    Exercise e(*seed, *read.choices);
    for (size_t i = 0; i < e.loads_.size(); ++i) {
        const std::vector<std::string_view> fields = split(parts[3 + i], '/');
        std::string_view head = fields[0];
        const bool shown = !head.empty() && head.back() == 'r';
        if (shown) head.remove_suffix(1);
        const std::optional<int> n = count(head, 3, kMostAnswersKept);
        const size_t counted = fields.size() - 1;
        // A load cannot have more counted distances than answers, nor more than the choices count.
        // An answer may lack a distance, as one given after the reveal does.
        if (!n || counted > static_cast<size_t>(std::min(*n, e.choices_.countedTries()))) return std::nullopt;
        if (e.choices_.tries && *n > e.choices_.tries) return std::nullopt;
        // Set before the reveal is checked, because canReveal compares this count with the tries
        // when the load is shown after the last one.
        e.answers_[i] = *n;
        if (shown) {
            if (!e.canReveal(static_cast<int>(i))) return std::nullopt;
            e.revealed_[i] = true;
        }
        for (size_t k = 1; k < fields.size(); ++k) {
            const std::optional<int> d = count(fields[k], 5, 20000);  // |Gamma| differences reach 2
            if (!d) return std::nullopt;
            e.counted_[i].push_back(*d);
        }
    }
    // The last graded answer and the number judged are not in the text, so they start as in a new
    // exercise.
    return e;
}

// Builds the record of one graded answer, with an identifier such as "unknown1_try2" that differs
// by load and attempt. "correct" covers the two best verdicts, "very close" and "close". An answer
// that did not count gets the weight 0 but keeps its verdict, and the description says so.
PlatformAnswer platformAnswer(const Exercise::Graded& g) {
    const std::string d = plain(g.distance), attempt = std::to_string(g.attempt);
    return {"unknown" + std::to_string(g.load + 1) + "_try" + attempt, g.response + "; |dGamma| " + d,
            g.distance < 0.05 ? "correct" : "wrong", g.counted ? kLoadPoints : 0,
            hiddenName(g.load) + ", try " + attempt + ": " + g.response + ", |dGamma| " + d + ", " +
                verdictOf(g.distance) + (g.counted ? "" : ", not counted")};
}

}  // namespace vantrel
