// The Smith-chart calculator's window as data: its own row and its controls'
// table (places in twips), and the controls the logic reads and writes.
#pragma once

#include "midend/controls.h"

#include <array>

namespace orbisk {

using common::ControlRow;
using common::Kind;

// Background of the window and of its labels alike, so that a label's box does not show against
// the window.
inline constexpr common::Rgb kWindowBlue = common::rgb(0, 0, 192);
// Text color of LabelNotes alone; the other labels are white.
inline constexpr common::Rgb kNoteGray = common::rgb(192, 192, 192);

// The size must hold the table below: the chart and Exit both end at 6975 of 7110 twips down, and
// LabelRotated ends at 8175 of 8250 across.
inline constexpr common::WindowRow kWindow{"Simple Lossless Transmission Line Impedance Solutions", kWindowBlue, 8250,
                                           7110, true};

// The labels' look: bold white text that wraps within its box.
inline constexpr unsigned kLabel = common::Bold | common::Wrap;

// The window's controls: name, kind, caption, left, top, width, height (twips),
// tab index, background, flags, text color.
inline constexpr std::array<ControlRow, 28> kControls = {{
    {"SC", Kind::Surface, "", 1200, 1200, 5775, 5775, 0, colors::White, 0, colors::Black},
    {"Real", Kind::Button, "Real", 240, 120, 855, 255, 1},
    {"Imaginary", Kind::Button, "Imaginary", 240, 480, 855, 255, 2},
    {"FullSC", Kind::Button, "Full S.C.", 240, 840, 855, 255, 3},
    {"Exit", Kind::Button, "Exit", 7320, 6720, 615, 255, 4},
    {"Realvalue", Kind::TextField, "50", 2400, 120, 495, 285, 5, common::kDefaultColor, common::Centered},
    {"Imagvalue", Kind::TextField, "0", 2400, 480, 495, 285, 6, common::kDefaultColor, common::Centered},
    {"Plot", Kind::Button, "Plot", 2400, 840, 495, 255, 7},
    {"Zo", Kind::TextField, "50", 6000, 120, 495, 285, 10, common::kDefaultColor, common::Centered},
    {"Length", Kind::TextField, "0", 6000, 840, 495, 285, 12, common::kDefaultColor, common::Centered},
    {"RotatetoLoad", Kind::Button, "Rot. to Load", 3240, 480, 1215, 255, 14},
    {"RotatetoGen", Kind::Button, "Rot. to Gen.", 4680, 480, 1215, 255, 15},
    {"Startmarker", Kind::TextField, "", 7320, 600, 615, 285, 16, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"Endmarker", Kind::TextField, "", 7320, 1560, 615, 285, 17, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"ZrR", Kind::TextField, "", 7320, 3000, 615, 285, 22, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"ZrI", Kind::TextField, "", 7320, 3720, 615, 285, 24, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"ValVSWR", Kind::TextField, "", 7320, 4920, 615, 285, 27, common::kDefaultColor,
     common::Centered | common::OwnReading},
    {"LabelReal", Kind::Label, "Real  ", 1800, 120, 495, 255, -1, kWindowBlue, kLabel | common::Right, colors::White},
    {"LabelImaginary", Kind::Label, "Imaginary  ", 1440, 480, 855, 255, -1, kWindowBlue, kLabel | common::Right,
     colors::White},
    {"LabelZo", Kind::Label, "Characteristic Impedance ", 3600, 120, 2295, 255, -1, kWindowBlue, kLabel | common::Right,
     colors::White},
    {"LabelLength", Kind::Label, "Length of Line in Wavelengths", 3240, 840, 2655, 255, -1, kWindowBlue, kLabel,
     colors::White},
    {"LabelStartmarker", Kind::Label, "Starting Marker", 7200, 120, 855, 375, -1, kWindowBlue,
     kLabel | common::Centered, colors::White},
    {"LabelEndmarker", Kind::Label, " Ending Marker", 7200, 1080, 855, 375, -1, kWindowBlue, kLabel | common::Centered,
     colors::White},
    {"LabelRotated", Kind::Label, " Rotated Impedance", 7080, 2160, 1095, 375, -1, kWindowBlue,
     kLabel | common::Centered, colors::White},
    {"LabelZrR", Kind::Label, "Real  ", 7320, 2760, 615, 255, -1, kWindowBlue, kLabel | common::Right, colors::White},
    {"LabelZrI", Kind::Label, "Imaginary  ", 7200, 3480, 855, 255, -1, kWindowBlue, kLabel | common::Right,
     colors::White},
    {"LabelVSWR", Kind::Label, " VSWR", 7200, 4680, 855, 255, -1, kWindowBlue, kLabel | common::Centered,
     colors::White},
    {"LabelNotes", Kind::Label,
     "Notes - No guarentee is made as to the accuracy of the results provided by this simulation. This "
     "simulation is intended for educational purposes only.",
     120, 2280, 975, 2775, -1, kWindowBlue, common::Centered | common::Wrap, kNoteGray},
}};

// Spoken names, unique in the window: the caption or the label beside each
// control first, as it is seen, then what it is of where two would sound alike.
inline constexpr common::AccessibleRow kAccessible[] = {
    {"Real", "Real, resistance circles"},
    {"Imaginary", "Imaginary, reactance arcs"},
    {"Realvalue", "Real, load resistance"},
    {"Imagvalue", "Imaginary, load reactance"},
    {"Zo", "Characteristic Impedance"},
    {"Length", "Length of Line in Wavelengths"},
    {"Startmarker", "Starting Marker"},
    {"Endmarker", "Ending Marker"},
    {"ZrR", "Real, rotated impedance"},
    {"ZrI", "Imaginary, rotated impedance"},
    {"ValVSWR", "VSWR"},
    {"SC", "Smith chart", "The reflection-coefficient plane with the chart's grid, the load and its rotation"},
};

// The controls by name, found in the table while compiling.
namespace id {
using common::controlId;
// The surface is square, 5775 twips each way, because FormLoad maps 2.4 units onto both axes;
// unequal sides would make the circles ellipses.
inline constexpr common::ControlId SC = controlId(kControls, "SC");
// The button for the resistance circles, not the load's resistance, which is Realvalue. Its view
// clears the chart, the remembered steps and the readouts.
inline constexpr common::ControlId Real = controlId(kControls, "Real");
// Starts afresh like Real, but with the reactance arcs; the load's reactance is Imagvalue.
inline constexpr common::ControlId Imaginary = controlId(kControls, "Imaginary");
// Draws both families. The same handler supplies the grid when a measured or handed-over load
// arrives on a blank chart.
inline constexpr common::ControlId FullSC = controlId(kControls, "FullSC");
// Its handler only calls the shell's End, so what ending means is up to the shell.
inline constexpr common::ControlId Exit = controlId(kControls, "Exit");
// A negative value goes back to 50 when the field is left. A measured load is written here rounded
// to one decimal, a handed-over one as given.
inline constexpr common::ControlId Realvalue = controlId(kControls, "Realvalue");
// Signed: a negative reactance puts the load in the lower half of the chart.
inline constexpr common::ControlId Imagvalue = controlId(kControls, "Imagvalue");
// Adds a point to the chart without clearing it, reading the two load fields and Zo at that
// moment; applyHandOver therefore fills them before it calls PlotClick.
inline constexpr common::ControlId Plot = controlId(kControls, "Plot");
// Starts at 50, the same as kDefaultZo. Each remembered plot or rotation keeps its own Zo, so a
// new value here leaves earlier points where they were on a redraw.
inline constexpr common::ControlId Zo = controlId(kControls, "Zo");
// Used by the two rotations, not by Plot. A handed-over length only fills this field; the load is
// not rotated until a button is pressed.
inline constexpr common::ControlId Length = controlId(kControls, "Length");
// Turns Γ counter-clockwise by 4π times the length: 0.125 wavelengths is a quarter turn.
inline constexpr common::ControlId RotatetoLoad = controlId(kControls, "RotatetoLoad");
// The same turn clockwise, from the same load fields and length.
inline constexpr common::ControlId RotatetoGen = controlId(kControls, "RotatetoGen");
// Written by a rotation or a measured load, not by Plot. For a measured load it is the position of
// the minimum, not of the load.
inline constexpr common::ControlId Startmarker = controlId(kControls, "Startmarker");
// Left alone by a rotation that does not move; a measured load at distance 0 repeats the starting
// marker here instead.
inline constexpr common::ControlId Endmarker = controlId(kControls, "Endmarker");
// Filled only by a rotation that moves. A measured load leaves it empty, since its result goes to
// Realvalue and Imagvalue.
inline constexpr common::ControlId ZrR = controlId(kControls, "ZrR");
// Written together with ZrR, so that the two always belong to one rotation. Both are among the
// five fields ClearReadouts empties; a new readout must join that list.
inline constexpr common::ControlId ZrI = controlId(kControls, "ZrI");
// Written before RotateAlongLine checks for movement, so a rotation of zero length still shows the
// ratio.
inline constexpr common::ControlId ValVSWR = controlId(kControls, "ValVSWR");
}  // namespace id

}  // namespace orbisk
