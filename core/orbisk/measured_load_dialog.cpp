/*
 * Turns a typed slotted-line measurement into a load for the chart. Leaving the VSWR field
 * refreshes the impedance shown at the minimum; leaving the centimetre or frequency field rewrites
 * the distance in wavelengths. MeasOKClick reads only the VSWR and the wavelengths and passes them
 * with Zo_ to loadFromMinimum, so centimetres count only once converted. converted_ keeps the
 * texts of the last conversion between calls, which is how a later edit of the wavelengths is
 * noticed.
 */
#include "measured_load_dialog.h"

#include "hand_over.h"
#include "numbers/numbers.h"

#include <cmath>

namespace orbisk {
namespace {

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

}  // namespace

MeasuredLoadDialogLogic::MeasuredLoadDialogLogic(common::FormModel& form, double Zo) : form_(form), Zo_(Zo) {}

// Three spellings of infinity are matched exactly; other text must pass as a plain number. The
// range is left to the callers.
std::optional<double> MeasuredLoadDialogLogic::readVswr() const {
    const std::string_view t = trimmed(form_.text(measid::MeasVSWR));
    if (t == "Infinite" || t == "infinite" || t == "inf") return INFINITY;
    return optionNumber(t);
}

void MeasuredLoadDialogLogic::MeasVSWRLostFocus() {
    const std::optional<double> s = readVswr();
    // Written as negations so that NaN fails too. With Zo 50, a VSWR of 4 shows 12.5.
    if (!s || !(*s >= 1) || !(Zo_ > 0)) {
        form_.setText(measid::MeasZmin, "");
        return;
    }
    // Three decimals: the resistance a student reads off at the minimum.
    form_.writeNumber(measid::MeasZmin, std::isinf(*s) ? 0 : num::roundHalfUp(Zo_ / *s, 3));
}

void MeasuredLoadDialogLogic::convertCentimetres() {
    const std::string cmText = form_.text(measid::MeasCm);
    const std::string_view cm = trimmed(cmText);
    if (cm.empty()) return;
    // The centimetres are the same but the wavelengths are not those written for them, so they
    // were edited since. Without this, merely leaving the frequency field would overwrite them.
    if (converted_ && cmText == converted_->cm && form_.text(measid::MeasMinimum) != converted_->minimum) {
        converted_.reset();
        form_.setText(measid::MeasCm, "");
        form_.setText(measid::MeasMessage, kWavelengthsStandText);
        return;
    }
    const std::optional<double> c = optionNumber(cm);
    const std::optional<double> f = optionNumber(trimmed(form_.text(measid::MeasFreq)));
    if (!c || !(*c >= 0)) {
        form_.setText(measid::MeasMessage, kBadDistanceText);
        return;
    }
    // At 600 MHz a wavelength is 50 cm, so 30 cm gives 0.6, which is reduced to 0.1 for the field.
    const std::optional<double> d = f ? wavelengthsOf(*c, *f) : std::nullopt;
    if (!d) {
        form_.setText(measid::MeasMessage, kBadFrequencyText);
        return;
    }
    const double reduced = form_.writeNumber(measid::MeasMinimum, reducedDistance(*d));
    // Read back after the write, because the check above compares texts, not numbers.
    converted_ = Converted{cmText, form_.text(measid::MeasMinimum)};
    form_.setText(measid::MeasMessage, num::plainNumberText(*c) + " cm at " + num::plainNumberText(*f) + " MHz is " +
                                           num::plainNumberText(num::roundHalfUp(*d, 4)) +
                                           " wavelengths; whole half wavelengths off, " +
                                           num::plainNumberText(num::roundHalfUp(reduced, 4)) + ".");
}

void MeasuredLoadDialogLogic::MeasCmLostFocus() { convertCentimetres(); }
void MeasuredLoadDialogLogic::MeasFreqLostFocus() { convertCentimetres(); }

std::optional<MeasuredLoad> MeasuredLoadDialogLogic::MeasOKClick() {
    const std::optional<double> s = readVswr();
    if (!s || !(*s >= 1)) {
        form_.setText(measid::MeasMessage, kBadVswrText);
        return std::nullopt;
    }
    const std::optional<double> d = optionNumber(trimmed(form_.text(measid::MeasMinimum)));
    if (!d || !(*d >= 0)) {
        form_.setText(measid::MeasMessage, kBadDistanceText);
        return std::nullopt;
    }
    // Zo and the open end are judged only here: Infinite with 0.25 turns the load to Γ = 1.
    const MeasuredLoadResult r = loadFromMinimum(*s, *d, Zo_);
    switch (r.error) {
        case MeasuredLoadError::None:
            break;
        case MeasuredLoadError::Vswr:
            form_.setText(measid::MeasMessage, kBadVswrText);
            return std::nullopt;
        case MeasuredLoadError::Distance:
            form_.setText(measid::MeasMessage, kBadDistanceText);
            return std::nullopt;
        case MeasuredLoadError::Zo:
            form_.setText(measid::MeasMessage, kBadZoText);
            return std::nullopt;
        case MeasuredLoadError::OpenEnd:
            form_.setText(measid::MeasMessage, kOpenEndText);
            return std::nullopt;
    }
    // Drops a conversion note or an earlier refusal.
    form_.setText(measid::MeasMessage, "");
    return r.load;
}

}  // namespace orbisk
