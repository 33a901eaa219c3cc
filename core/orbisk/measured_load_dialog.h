// The window that asks for a slotted-line measurement, "Load from VSWR and
// minimum": its control table (places in twips) and its handlers. The VSWR
// and the distance from a voltage minimum to the load, in wavelengths or in
// centimetres at a frequency, give the load impedance.
#pragma once

#include "midend/controls.h"
#include "midend/form_model.h"
#include "measured_load.h"

#include <array>
#include <optional>
#include <string>

namespace orbisk {

inline constexpr common::Rgb kMessageYellow = common::rgb(255, 255, 128);

inline constexpr common::WindowRow kMeasuredLoadWindow{"Load from VSWR and minimum", common::rgb(0, 0, 192), 5220, 3240,
                                                       false};

// Name, kind, caption, left, top, width, height (twips), tab index, background, flags, text color.
inline constexpr std::array<common::ControlRow, 14> kMeasuredLoadControls = {{
    {"MeasVSWR", common::Kind::TextField, "", 3120, 150, 975, 285, 0, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"MeasMinimum", common::Kind::TextField, "", 3120, 570, 975, 285, 1, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"MeasCm", common::Kind::TextField, "", 3120, 990, 975, 285, 2, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"MeasFreq", common::Kind::TextField, "600", 3120, 1410, 975, 285, 3, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"MeasZmin", common::Kind::TextField, "", 3120, 1830, 975, 285, 4, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"MeasOK", common::Kind::Button, "OK", 2880, 2850, 975, 255, 5},
    {"MeasCancel", common::Kind::Button, "Cancel", 4080, 2850, 975, 255, 6},
    {"LabelMeasVSWR", common::Kind::Label, "VSWR  ", 120, 180, 2880, 255, -1, common::rgb(0, 0, 192),
     common::Bold | common::Wrap | common::Right, colors::White},
    {"LabelMeasMinimum", common::Kind::Label, "Minimum to load, wavelengths  ", 120, 600, 2880, 255, -1,
     common::rgb(0, 0, 192), common::Bold | common::Wrap | common::Right, colors::White},
    {"LabelMeasCm", common::Kind::Label, "or in centimetres  ", 120, 1020, 2880, 255, -1, common::rgb(0, 0, 192),
     common::Bold | common::Wrap | common::Right, colors::White},
    {"LabelMeasFreq", common::Kind::Label, "at the frequency, MHz  ", 120, 1440, 2880, 255, -1, common::rgb(0, 0, 192),
     common::Bold | common::Wrap | common::Right, colors::White},
    {"LabelMeasZmin", common::Kind::Label, "Z at the minimum, Zo / VSWR  ", 120, 1860, 2880, 255, -1,
     common::rgb(0, 0, 192), common::Bold | common::Wrap | common::Right, colors::White},
    {"LabelMeasUnit", common::Kind::Label, "ohms", 4200, 1860, 900, 255, -1, common::rgb(0, 0, 192),
     common::Bold | common::Wrap, colors::White},
    {"MeasMessage", common::Kind::Label, "", 120, 2250, 4980, 495, -1, common::rgb(0, 0, 192), common::Wrap,
     kMessageYellow},
}};

namespace measid {
using common::controlId;
inline constexpr common::ControlId MeasVSWR = controlId(kMeasuredLoadControls, "MeasVSWR");
inline constexpr common::ControlId MeasMinimum = controlId(kMeasuredLoadControls, "MeasMinimum");
inline constexpr common::ControlId MeasCm = controlId(kMeasuredLoadControls, "MeasCm");
inline constexpr common::ControlId MeasFreq = controlId(kMeasuredLoadControls, "MeasFreq");
inline constexpr common::ControlId MeasZmin = controlId(kMeasuredLoadControls, "MeasZmin");
inline constexpr common::ControlId MeasOK = controlId(kMeasuredLoadControls, "MeasOK");
inline constexpr common::ControlId MeasCancel = controlId(kMeasuredLoadControls, "MeasCancel");
inline constexpr common::ControlId MeasMessage = controlId(kMeasuredLoadControls, "MeasMessage");
}  // namespace measid

// The messages of the window.
inline constexpr const char* kBadVswrText = "The VSWR is a number of 1 or more, or Infinite.";
inline constexpr const char* kBadDistanceText = "The distance from the minimum to the load is 0 or more wavelengths.";
inline constexpr const char* kBadZoText = "The characteristic impedance Zo of the chart must be above 0.";
inline constexpr const char* kBadFrequencyText = "Centimetres need a frequency above 0 MHz.";
inline constexpr const char* kWavelengthsStandText =
    "The distance typed in wavelengths stands: the centimetres typed before it are cleared.";
inline constexpr const char* kOpenEndText =
    "An infinite VSWR with its minimum a quarter wavelength from the load is an open end: it has no finite "
    "impedance.";

class MeasuredLoadDialogLogic {
public:
    // The window's form model (built from kMeasuredLoadControls) and the
    // chart's characteristic impedance.
    MeasuredLoadDialogLogic(common::FormModel& form, double Zo);
    // The chart's characteristic impedance when the window opens again.
    void setZo(double Zo) { Zo_ = Zo; }

    // Shows Zo / VSWR.
    void MeasVSWRLostFocus();
    // A distance in centimetres at the frequency becomes wavelengths; but a
    // distance in wavelengths typed after the last conversion, the
    // centimetres not typed anew, stands and the old centimetres go: the
    // value typed last wins.
    void MeasCmLostFocus();
    void MeasFreqLostFocus();
    // The load, or none with the reason shown in MeasMessage.
    std::optional<MeasuredLoad> MeasOKClick();

private:
    // The VSWR as typed: a number or the word Infinite; none for anything else.
    std::optional<double> readVswr() const;
    void convertCentimetres();

    common::FormModel& form_;
    double Zo_;
    // The texts of the last conversion: the centimetres converted and the
    // wavelengths written for them.
    struct Converted {
        std::string cm, minimum;
    };
    std::optional<Converted> converted_;
};

}  // namespace orbisk
