// The lab exercise: a load found from the standing wave (the SWR read at a
// minimum against a reference stored at a maximum, and the minimum's
// distance from the load), the line that hands it to the chart calculator,
// and the hidden loads of a test drawn from a seed.
#pragma once

#include "catalogue.h"
#include "exercise_choices.h"

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// --- a load from a measurement ---------------------------------------------------
// What the student read and where, and the distances that follow.
struct LoadReading {
    double swr;         // the SWR box at the minimum, reference stored at a maximum
    double minimum;     // cm on the scale: the probe at the voltage minimum
    double load;        // cm on the scale: where the termination sits
    double frequency;   // MHz
    double distanceCm;  // load - minimum, cm
    double wavelength;  // cm at the frequency
    // The distance in wavelengths, reduced to [0, 0.5): the standing wave
    // repeats every half wavelength, so every minimum gives the same value.
    double distanceWavelengths;
    double minimumOhms;  // the impedance at the minimum, Z0 / SWR (real)
};
LoadReading reduceReading(double swr, double minimumCm, double loadCm, double frequencyMHz);

// The arguments that hand the reading to the chart calculator:
// {"--vswr", V, "--min", D}, V and D to 4 decimal places as plain numbers.
std::array<std::string, 4> handOverArguments(const LoadReading& r);
// The same as one line of text, the arguments separated by blanks.
std::string handOverLine(const LoadReading& r);

// --- the exact standing wave of a load ------------------------------------------
// The SWR of Z on the 50-ohm line, (1 + |Gamma|) / (1 - |Gamma|); infinite
// for |Gamma| = 1.
double exactSwr(std::complex<double> z);
// The distance from a voltage minimum to the load in wavelengths, [0, 0.5):
// (arg Gamma + pi) / (4 pi), the minimum's angle turned toward the load.
double exactMinimum(std::complex<double> z);

// --- hidden loads -----------------------------------------------------------------
inline constexpr int kHiddenLoads = 5;
inline constexpr double kHiddenPosition = 66.2;  // cm, where every hidden load sits

// What a hidden load is, for the teacher's answers.
enum class HiddenKind { Resistive, Reactive, NearShort, NearOpen, General };
const char* kindName(HiddenKind kind);

struct HiddenLoad {
    HiddenKind kind;
    std::complex<double> z;  // ohms, whole ohms; the same at every frequency
};

// A seed as the teacher types it: the digits of a whole number from 0 to
// 2^63 - 1, nothing around them. No value for anything else.
std::optional<std::uint64_t> parseSeed(std::string_view text);
// The one line that says why a seed is refused.
std::string seedRefusal(std::string_view text);

// The five loads of a seed, "Unknown 1" to "Unknown 5" in this order: one of
// each kind, their order and values drawn from the seed with the program's
// own generator, the same on every machine.
std::array<HiddenLoad, kHiddenLoads> hiddenLoads(std::uint64_t seed);
// "Unknown 1" .. "Unknown 5".
std::string hiddenName(int index);
// The list's entry name's load (index 0 .. 4), or -1 for a name that is none.
int hiddenIndex(std::string_view name);

// The teacher's sheet: the seed, then per load its name, impedance, SWR and
// the minimum's distance from the load, at the frequency.
std::string answerSheet(std::uint64_t seed, double frequencyMHz = 600);

// An impedance as a student types it, in ohms: "95+110j", "95 - j110",
// "50", "-30j", "j30"; blanks anywhere, '.' as decimal point.
std::optional<std::complex<double>> parseImpedance(std::string_view text);
// An answer as the exercise takes it: an impedance parseImpedance reads whose
// point the chart can show, a resistance of 0 or more (inside the rim) and
// both parts below kLargestAnswer ohms in size; none for anything else, an
// overflowing number of digits included.
inline constexpr double kLargestAnswer = 1e15;  // ohms: beyond it a field number keeps no more digits
std::optional<std::complex<double>> answerImpedance(std::string_view text);
// The impedance written back: "95 + j110 ohms", "12.5 - j3 ohms".
std::string impedanceText(std::complex<double> z);

// How close an answer is to a hidden load: the distance of the two
// reflection coefficients on the chart, |Gamma_answer - Gamma_true| (0 to 2),
// which weighs an error as the measurement makes it: a few ohms matter near a
// short, hundreds hardly near an open.
double answerDistance(std::complex<double> answer, std::complex<double> truth);

// The score a verdict's distance earns a load, of kLoadPoints: below 0.02
// "very close" all of them, below 0.05 "close" 15, below 0.15 "near" 8,
// else none; the exercise's score is the sum of each load's best counted
// answer, 0 to 100.
inline constexpr int kLoadPoints = 20;
int answerPoints(double printedDistance);
// The verdict's words for a distance as printed.
const char* verdictOf(double printedDistance);

// The teacher's sheet with the choices: answerSheet at the first frequency,
// the choices, and per frequency what a student measures for each load on
// the probe's 1 mm grid: the SWR the window shows with the reference stored
// at the grid's highest voltage and the probe at its lowest, and where.
std::string teacherSheet(std::uint64_t seed, const ExerciseChoices& choices);

// The note when a saved exercise cannot be taken up.
inline constexpr char kStateRefused[] = "The saved state could not be read: the exercise starts afresh.";
// The most a saved state may be: SCORM 1.2's suspend data.
inline constexpr size_t kLargestState = 4096;

// One student's answers in an exercise: after the last counted answer to a
// load, or when asked, the true load is shown, as far as the choices let it.
class Exercise {
public:
    explicit Exercise(std::uint64_t seed, ExerciseChoices choices = {});
    std::uint64_t seed() const { return seed_; }
    const ExerciseChoices& choices() const { return choices_; }
    const std::array<HiddenLoad, kHiddenLoads>& loads() const { return loads_; }
    // The message for an answer typed for load index: how close it is (to 4
    // places, the verdict judged on the distance as printed), and the true
    // load when this is the last counted answer; a text answerImpedance
    // refuses is told so and does not count, nor does an answer once the
    // load's tries are used up.
    std::string answer(int index, std::string_view text);
    // The true load of index, from now on shown; "" when the choices do not let it be.
    std::string reveal(int index);
    bool revealed(int index) const { return revealed_[static_cast<size_t>(index)]; }
    int answers(int index) const { return answers_[static_cast<size_t>(index)]; }
    // True while load index takes another answer.
    bool canAnswer(int index) const;
    // True when "Show the true load" is offered for load index.
    bool canReveal(int index) const;
    // True once load index can earn no more: its counted tries used or its load shown.
    bool finished(int index) const;

    // The score, 0 to 100, and "passed", "failed" (every load finished below
    // the pass mark) or "incomplete".
    int score() const;
    std::string status() const;

    // The last answer judged, for a learning platform.
    struct Graded {
        int load;              // 0 .. 4
        int attempt;           // 1 for the load's first answer
        std::string response;  // as the message writes it, "95 + j110 ohms"
        double distance;       // |Gamma answer - Gamma true| as printed
        bool counted;          // false after the counted tries or once the load was shown
    };
    const std::optional<Graded>& lastGraded() const { return lastGraded_; }
    // The answers judged since this exercise was made or taken up.
    int judged() const { return judged_; }

    // The exercise as a short text of printable ASCII (at most kLargestState
    // characters) from which fromState takes it up again: "v1;SEED;CHOICES;"
    // then per load its answers, 'r' when shown, and each counted answer's
    // distance in ten-thousandths: "2r/123/4500".
    std::string state() const;
    // The exercise of a state; none for a text that is not one, too long or
    // out of its ranges.
    static std::optional<Exercise> fromState(std::string_view text);

private:
    std::uint64_t seed_;
    ExerciseChoices choices_;
    std::array<HiddenLoad, kHiddenLoads> loads_;
    std::array<int, kHiddenLoads> answers_{};
    std::array<bool, kHiddenLoads> revealed_{};
    std::array<std::vector<int>, kHiddenLoads> counted_;  // the counted answers' distances, ten-thousandths
    std::optional<Graded> lastGraded_;
    int judged_ = 0;
};

// A judged answer as a learning platform keeps it (SCORM's interactions).
struct PlatformAnswer {
    std::string id;           // "unknown1_try2": letters, digits and '_'
    std::string response;     // the answer and its distance: "95 + j110 ohms; |dGamma| 0.0123"
    std::string result;       // "correct" for "close" or nearer, else "wrong"
    int weighting;            // kLoadPoints for a counted answer, 0 else
    std::string description;  // "Unknown 1, try 2: 95 + j110 ohms, |dGamma| 0.0123, close"
};
PlatformAnswer platformAnswer(const Exercise::Graded& graded);

}  // namespace vantrel
