// "Measure the load": a small window that takes the student through the lab
// (the SWR read at a minimum against a reference stored at a maximum, the
// minimum's distance from the load in centimetres and in wavelengths) and
// hands the reading to the chart calculator. Its controls as data, its logic
// on its form model.
#pragma once

#include "midend/controls.h"
#include "midend/form_model.h"
#include "lab.h"
#include "sweep.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

namespace loadform {
using common::Bold;
using common::ControlRow;
using common::Kind;
using common::Wrap;
inline constexpr common::Rgb kBack = common::rgb(255, 255, 255);
inline constexpr common::Rgb kField = common::rgb(224, 224, 224);
inline constexpr common::Rgb kFace = common::kDefaultColor;

inline constexpr common::WindowRow kWindow{"Measure the load", kBack, 6600, 5340, false};

// name, kind, caption, left, top, width, height (twips), tab index, background, flags.
inline constexpr ControlRow kControls[] = {
    {"StepMaximum", Kind::Label,
     "1. Find a voltage maximum (the Max lamp lights) and press Store Reference: the SWR box reads 1 there.", 120, 120,
     6360, 450, -1, kBack, Wrap},
    {"StepMinimum", Kind::Label,
     "2. Move the probe to a minimum (the Min lamp lights): the SWR box reads the SWR. Take the reading.", 120, 600,
     6360, 450, -1, kBack, Wrap},
    {"LabelSwr", Kind::Label, "SWR at the minimum", 120, 1170, 3000, 255, -1, kBack, Bold},
    {"SwrAtMinimum", Kind::TextField, "", 3240, 1140, 1215, 285, 0, kField, 0},
    {"LabelMinimum", Kind::Label, "Minimum at (cm)", 120, 1500, 3000, 255, -1, kBack, Bold},
    {"MinimumAt", Kind::TextField, "", 3240, 1470, 1215, 285, 1, kField, 0},
    {"LabelLoad", Kind::Label, "Load at (cm)", 120, 1830, 3000, 255, -1, kBack, Bold},
    {"LoadAt", Kind::TextField, "", 3240, 1800, 1215, 285, 2, kField, 0},
    {"LabelFrequency", Kind::Label, "Frequency (MHz)", 120, 2160, 3000, 255, -1, kBack, Bold},
    {"FrequencyAt", Kind::TextField, "", 3240, 2130, 1215, 285, 3, kField, 0},
    {"TakeReading", Kind::Button, "Take the reading", 4680, 1140, 1800, 285, 4, kFace, 0},
    {"FromSweep", Kind::Button, "Read it off a sweep", 4680, 1470, 1800, 285, 5, kFace, 0},
    {"StepDistance", Kind::Label, "3. The distance from the minimum to the load, and the impedance at the minimum:",
     120, 2520, 6360, 255, -1, kBack, Wrap},
    {"LabelDistance", Kind::Label, "Distance to the load (cm)", 120, 2850, 3000, 255, -1, kBack, Bold},
    {"DistanceCm", Kind::TextField, "", 3240, 2820, 1215, 285, 6, kField, common::OwnReading},
    {"LabelWavelength", Kind::Label, "Wavelength (cm)", 120, 3180, 3000, 255, -1, kBack, Bold},
    {"WavelengthCm", Kind::TextField, "", 3240, 3150, 1215, 285, 7, kField, common::OwnReading},
    {"LabelWavelengths", Kind::Label, "Distance toward the load (\u03bb)", 120, 3510, 3000, 255, -1, kBack, Bold},
    {"DistanceWl", Kind::TextField, "", 3240, 3480, 1215, 285, 8, kField, common::OwnReading},
    {"LabelMinimumZ", Kind::Label, "Z at the minimum, 50 / SWR (ohms)", 120, 3840, 3000, 255, -1, kBack, Bold},
    {"MinimumZ", Kind::TextField, "", 3240, 3810, 1215, 285, 9, kField, common::OwnReading},
    {"HandOver", Kind::Button, "Hand to Orbisk", 120, 4260, 1800, 285, 10, kFace, Bold},
    {"CloseMeasure", Kind::Button, "Close", 4680, 4260, 1800, 285, 11, kFace, 0},
    {"HandOverStatus", Kind::Label, "", 120, 4650, 6360, 600, -1, kBack, Wrap},
};

namespace id {
using common::controlId;
inline constexpr common::ControlId SwrAtMinimum = controlId(kControls, "SwrAtMinimum");
inline constexpr common::ControlId MinimumAt = controlId(kControls, "MinimumAt");
inline constexpr common::ControlId LoadAt = controlId(kControls, "LoadAt");
inline constexpr common::ControlId FrequencyAt = controlId(kControls, "FrequencyAt");
inline constexpr common::ControlId TakeReading = controlId(kControls, "TakeReading");
inline constexpr common::ControlId FromSweep = controlId(kControls, "FromSweep");
inline constexpr common::ControlId DistanceCm = controlId(kControls, "DistanceCm");
inline constexpr common::ControlId WavelengthCm = controlId(kControls, "WavelengthCm");
inline constexpr common::ControlId DistanceWl = controlId(kControls, "DistanceWl");
inline constexpr common::ControlId MinimumZ = controlId(kControls, "MinimumZ");
inline constexpr common::ControlId HandOver = controlId(kControls, "HandOver");
inline constexpr common::ControlId CloseMeasure = controlId(kControls, "CloseMeasure");
inline constexpr common::ControlId HandOverStatus = controlId(kControls, "HandOverStatus");
}  // namespace id
// Spoken names of the reading's fields: the labels beside them.
inline constexpr common::AccessibleRow kAccessible[] = {
    {"SwrAtMinimum", "SWR at the minimum"},
    {"MinimumAt", "Minimum at (cm)"},
    {"LoadAt", "Load at (cm)"},
    {"FrequencyAt", "Frequency (MHz)"},
    {"DistanceCm", "Distance to the load (cm)"},
    {"WavelengthCm", "Wavelength (cm)"},
    {"DistanceWl", "Distance toward the load in wavelengths"},
    {"MinimumZ", "Impedance at the minimum, 50 / SWR (ohms)"},
};
}  // namespace loadform

// What the simulator measured last, at the moment of "Take the reading".
struct ProbeReading {
    double probe;  // cm, where the probe was measured
    // The SWR box's reading there as the lab takes it: its text, but
    // "Infinite" where the voltage is only a residue of zero (labRatio);
    // "MeterOff" before any measurement.
    std::string swr;
    bool atMinimum;    // the Min lamp lit at that measurement
    double load;       // cm, where the termination sits
    double frequency;  // MHz
};

// An SWR as the reading's field holds it: a number, or the word Infinite
// (any case); none for a text without digits or a number beyond the doubles.
std::optional<double> swrNumber(std::string_view text);

class MeasureLoadLogic {
public:
    explicit MeasureLoadLogic(common::FormModel& form) : form_(form) {}

    // The probe's reading into the fields, the results computed.
    void takeReading(const ProbeReading& probe);
    // The reading a student makes from a sweep: the reference stored at its
    // highest voltage as Store Reference stores it, the SWR box at its first
    // minimum.
    void fromSweep(const Sweep& sweep);
    // The results from the four fields as they stand (a field left, a reading taken).
    void compute();
    // The reading of the fields; none while the SWR is below 1 (Infinite is
    // a reading: a short or a pure reactance) or the frequency not above 0.
    std::optional<LoadReading> reading() const;
    // "Read it off a sweep" offered or not, as the exercise's choices say.
    void allowSweep(bool allowed) { form_.setEnabled(loadform::id::FromSweep, allowed); }
    // The line under the buttons.
    void setStatus(std::string text) { form_.setText(loadform::id::HandOverStatus, std::move(text)); }

private:
    common::FormModel& form_;
};

}  // namespace vantrel
