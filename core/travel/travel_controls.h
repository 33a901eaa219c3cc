// The traveling-wave animator's window as data: its own row and its controls'
// table (places in twips), and the controls the logic reads and writes.
#pragma once

#include "midend/controls.h"

namespace travel {

using common::ControlRow;
using common::Kind;

inline constexpr common::Rgb kGray = common::rgb(224, 224, 224);
inline constexpr common::Rgb kWhite = colors::White;
inline constexpr common::Rgb kDefault = common::kDefaultColor;  // the toolkit's own color

inline constexpr common::WindowRow kWindow{"Traveling Waves", kGray, 10050, 7365, true};

// The window's controls: name, kind, caption, left, top, width, height (twips),
// tab index, background, flags. Labels never take the focus.
inline constexpr ControlRow kControls[] = {
    {"cmdPlot", Kind::Button, "Plot", 360, 240, 975, 255, 1, kDefault, 0},
    {"cmdExit", Kind::Button, "Exit", 360, 600, 975, 255, 2, kDefault, 0},
    {"Label4", Kind::Label, "Ref. Coeff. Mag.", 1680, 240, 1215, 255, 3, kGray, common::Right},
    {"magGamma", Kind::TextField, "1", 3000, 240, 735, 285, 4, kDefault, 0},
    {"Label5", Kind::Label, "Ref. Coeff. Angle", 1680, 600, 1215, 255, 5, kGray, common::Right},
    {"angGamma", Kind::TextField, "0", 3000, 600, 735, 285, 6, kDefault, 0},
    {"attenuation", Kind::Label, "Attenuation", 4800, 240, 855, 255, 9, kGray, common::Right},
    {"atten", Kind::TextField, "0", 5760, 240, 855, 285, 7, kDefault, 0},
    {"phasedelay", Kind::Label, "Phase Delay", 4680, 600, 975, 255, 10, kGray, common::Right},
    {"phase", Kind::TextField, "1.256637", 5760, 600, 855, 285, 8, kDefault, 0},
    {"Total", Kind::Label, "Plot Total Waveform?", 7080, 240, 1575, 255, 13, kGray, common::Right},
    {"PlotToT", Kind::TextField, "Y", 8760, 240, 255, 285, 11, kDefault, common::TextEntry},
    {"SWRplot", Kind::Label, "Plot SWR Pattern?", 7200, 720, 1455, 255, 14, kGray, common::Right},
    {"plotSWR", Kind::TextField, "Y", 8760, 720, 255, 285, 12, kDefault, common::TextEntry},
    {"Label1", Kind::Label, "# Reps. (1-2)", 360, 1200, 975, 255, 18, kGray, common::Right},
    {"Reps", Kind::TextField, "1", 1440, 1200, 255, 285, 17, kDefault, common::Centered},
    {"Label2", Kind::Label, "Speed (1-3)", 2040, 1200, 855, 255, 19, kGray, common::Right},
    {"Speed", Kind::TextField, "2", 3000, 1200, 255, 285, 20, kDefault, 0},
    {"voltageSWR", Kind::Label, "SWR =", 7440, 1200, 615, 255, 16, kGray, common::Right},
    {"VoltSWR", Kind::TextField, "", 8160, 1200, 855, 285, 15, kDefault, common::OwnReading},
    {"Plotbox", Kind::Surface, "", 240, 1560, 9615, 5655, 0, kWhite, common::Framed},
};

// Spoken names: the label beside each field; the plot with what it shows.
inline constexpr common::AccessibleRow kAccessible[] = {
    {"magGamma", "Ref. Coeff. Mag."},
    {"angGamma", "Ref. Coeff. Angle"},
    {"atten", "Attenuation"},
    {"phase", "Phase Delay"},
    {"PlotToT", "Plot Total Waveform?"},
    {"plotSWR", "Plot SWR Pattern?"},
    {"Reps", "# Reps. (1-2)"},
    {"Speed", "Speed (1-3)"},
    {"VoltSWR", "SWR ="},
    {"Plotbox", "Traveling waves",
     "The line from the source to the load with the incident, reflected and total waves and the standing-wave pattern"},
};

// The controls by name, found in the table while compiling.
namespace id {
using common::controlId;
inline constexpr common::ControlId cmdPlot = controlId(kControls, "cmdPlot");
inline constexpr common::ControlId cmdExit = controlId(kControls, "cmdExit");
inline constexpr common::ControlId magGamma = controlId(kControls, "magGamma");
inline constexpr common::ControlId angGamma = controlId(kControls, "angGamma");
inline constexpr common::ControlId atten = controlId(kControls, "atten");
inline constexpr common::ControlId phase = controlId(kControls, "phase");
inline constexpr common::ControlId PlotToT = controlId(kControls, "PlotToT");
inline constexpr common::ControlId plotSWR = controlId(kControls, "plotSWR");
inline constexpr common::ControlId Reps = controlId(kControls, "Reps");
inline constexpr common::ControlId Speed = controlId(kControls, "Speed");
inline constexpr common::ControlId VoltSWR = controlId(kControls, "VoltSWR");
inline constexpr common::ControlId Plotbox = controlId(kControls, "Plotbox");
}  // namespace id

}  // namespace travel
