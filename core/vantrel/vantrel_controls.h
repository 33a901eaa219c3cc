// The measuring-line simulator's window as data: its own row and its
// controls' table (places in twips), and the controls the logic reads and writes.
#pragma once

#include "midend/controls.h"
#include "probe.h"

namespace vantrel {

using common::Bold;
using common::Centered;
using common::ControlRow;
using common::Framed;
using common::Hidden;
using common::Kind;
using common::LargeBold;
using common::Wrap;

// Background of the window, its labels and the lamps. MeasureProbe fills an unlit lamp with
// colors::White, the same white, so a lamp that is off blends into the window; a change to one of
// the two alone would make unlit lamps stand out.
inline constexpr common::Rgb kWhite = colors::White;
// Shared by the list, the visible text fields and the meter's face, on which VantrelLogic draws in
// black.
inline constexpr common::Rgb kGray = common::rgb(224, 224, 224);
inline constexpr common::Rgb kFace = common::kDefaultColor;  // the toolkit's button face

// exerciseTitle builds on this caption and adds, for example, " - Exercise 1234" while an exercise
// goes on. The sweep's window has a row of the same name inside sweepform, so a plain kWindow in
// vantrel means this one.
inline constexpr common::WindowRow kWindow{"Vantrel version 2.02 (Kestrand Simulator Software)", kWhite, 9855, 4260,
                                           true};

// The window's controls: name, kind, caption, left, top, width, height (twips),
// tab index, background, flags.
inline constexpr ControlRow kControls[] = {
    {"Label7", Kind::Label, "Choose Termination to Begin  =======>", 120, 120, 3495, 255, 27, kWhite, Bold | Centered},
    {"Label9", Kind::Label, "    (Defaults to Unterminated)", 120, 360, 2895, 255, 29, kWhite, Centered},
    {"Load", Kind::List, "", 3720, 120, 1935, 1815, 22, kGray, Bold},
    {"MaxE", Kind::TextField, "1", 120, 600, 615, 285, 18, common::rgb(255, 128, 128), Hidden | Centered},
    {"LoadPos", Kind::TextField, "62.5", 720, 600, 615, 285, 23, common::rgb(192, 255, 192), Hidden | Centered},
    {"Zreal", Kind::TextField, "999999", 120, 840, 615, 285, 11, common::rgb(255, 192, 255), Hidden | Centered | Bold},
    {"Zimag", Kind::TextField, "0", 720, 840, 615, 285, 12, common::rgb(255, 192, 255), Hidden | Centered | Bold},
    {"Label1", Kind::Label, "Frequency  (MHz)", 120, 1200, 975, 495, 7, kWhite, Bold | Centered | Wrap},
    {"Freq", Kind::TextField, "600", 240, 1680, 735, 285, 6, kGray, Bold | Centered},
    {"Label3", Kind::Label, "increase  cm", 1560, 1080, 1215, 255, 24, kWhite, Bold | Centered},
    {"Number", Kind::Label, "Position (cm)", 1200, 1365, 1215, 255, 4, kWhite, Bold | Centered},
    {"Label5", Kind::Label, "decrease  cm", 1560, 1680, 1215, 255, 26, kWhite, Bold | Centered},
    {"PositionVar", Kind::TextField, "20.0", 2520, 1320, 735, 285, 1, kGray, Bold | Centered},
    {"incCM", Kind::Button, "+", 2760, 1080, 135, 195, 9, kFace, Bold},
    {"decCM", Kind::Button, "-", 2760, 1680, 135, 195, 8, kFace, LargeBold},
    {"incMM", Kind::Button, "+", 3000, 1080, 135, 195, 2, kFace, Bold},
    {"decMM", Kind::Button, "-", 3000, 1680, 135, 195, 3, kFace, LargeBold},
    {"Label2", Kind::Label, "mm", 3120, 1080, 375, 255, 10, kWhite, Bold | Centered},
    {"Label4", Kind::Label, "mm", 3120, 1680, 375, 255, 25, kWhite, Bold | Centered},
    {"Mshiftdown", Kind::Button, "Decrease Meter Gain", 6000, 960, 1695, 255, 19, kFace, 0},
    {"Mshiftup", Kind::Button, "Increase Meter Gain", 6000, 1320, 1695, 255, 21, kFace, 0},
    {"StoreRef", Kind::Button, "Store Reference", 6000, 1680, 1695, 255, 15, kFace, 0},
    {"VSWR", Kind::TextField, kMeterOff, 6120, 240, 735, 285, 13, kGray, Centered | common::OwnReading},
    {"Label14", Kind::Label, "SWR", 6960, 285, 495, 255, 14, kWhite, Bold | Centered},
    {"Emeas", Kind::TextField, kMeterOff, 6120, 600, 735, 285, 16, kGray, Centered},
    {"Label6", Kind::Label, "Voltage", 6960, 645, 735, 255, 17, kWhite, Bold},
    {"PeakLight", Kind::Lamp, "", 8040, 25, 255, 165, -1, kWhite, 0},
    {"Label10", Kind::Label, "Max", 8280, 15, 375, 255, 30, kWhite, Bold},
    {"ValleyLight", Kind::Lamp, "", 8880, 25, 255, 165, -1, kWhite, 0},
    {"Label11", Kind::Label, "Min", 9120, 15, 375, 255, 31, kWhite, Bold},
    {"Meter", Kind::Surface, "", 7800, 240, 1935, 1695, 20, kGray, Framed},
    {"Slide", Kind::Surface, "", 240, 2040, 9375, 2055, 5, kWhite, 0},
    {"cmdExit", Kind::Button, "Exit", 120, 3840, 975, 255, 0, kFace, Bold},
};

// Spoken names: the caption, or the label beside the control.
inline constexpr common::AccessibleRow kAccessible[] = {
    {"Load", "Choose Termination to Begin", "The terminations of the line; defaults to Unterminated"},
    {"MaxE", "Reference voltage"},
    {"LoadPos", "Termination position (cm)"},
    {"Zreal", "Termination resistance (ohm)"},
    {"Zimag", "Termination reactance (ohm)"},
    {"Freq", "Frequency  (MHz)"},
    {"PositionVar", "Position (cm)"},
    {"incCM", "increase cm"},
    {"decCM", "decrease cm"},
    {"incMM", "increase mm"},
    {"decMM", "decrease mm"},
    {"VSWR", "SWR"},
    {"Emeas", "Voltage"},
    {"PeakLight", "Max"},
    {"ValleyLight", "Min"},
    {"Meter", "VSWR meter", "Analogue detector meter: the needle shows the probe voltage against the reference"},
    {"Slide", "Measuring line",
     "The slotted line with its centimetre scale and the probe carriage at the probe position"},
};

// The controls by name, found in the table while compiling.
namespace id {
using common::controlId;
// Read by its selected text, not by its index: terminationFor looks the text up, and during an
// exercise hiddenIndex decides instead. The wording of the entries is therefore part of the logic.
inline constexpr common::ControlId Load = controlId(kControls, "Load");
// The stored reference, kept as text between handlers. The gain buttons multiply it, so they do
// not undo each other exactly: from 1, one decrease and one increase give 1 * 1.1 * 0.9 = 0.99.
inline constexpr common::ControlId MaxE = controlId(kControls, "MaxE");
// Written by chooseTermination together with Zreal and Zimag. Later steps and gain changes read
// the three back from the fields, so they must always belong to the same termination.
inline constexpr common::ControlId LoadPos = controlId(kControls, "LoadPos");
inline constexpr common::ControlId Zreal = controlId(kControls, "Zreal");
// Outside an exercise this can depend on the frequency, which is why FreqLostFocus runs the whole
// choice again instead of only measuring.
inline constexpr common::ControlId Zimag = controlId(kControls, "Zimag");
// An exercise overwrites this field only when its frequencies differ from the default ones;
// otherwise the present value stays.
inline constexpr common::ControlId Freq = controlId(kControls, "Freq");
inline constexpr common::ControlId PositionVar = controlId(kControls, "PositionVar");
// The four step buttons share VantrelLogic::step and differ only in the signed distance in
// centimetres: 1, -1, 0.1 and -0.1.
inline constexpr common::ControlId incCM = controlId(kControls, "incCM");
inline constexpr common::ControlId decCM = controlId(kControls, "decCM");
inline constexpr common::ControlId incMM = controlId(kControls, "incMM");
inline constexpr common::ControlId decMM = controlId(kControls, "decMM");
// Less gain means a larger reference: the factor is 1.1 here and 0.9 for Mshiftup, because the
// meter shows the probe voltage against the reference.
inline constexpr common::ControlId Mshiftdown = controlId(kControls, "Mshiftdown");
inline constexpr common::ControlId Mshiftup = controlId(kControls, "Mshiftup");
// Takes the reference from the text of Emeas, so the stored value carries the rounding of that
// readout.
inline constexpr common::ControlId StoreRef = controlId(kControls, "StoreRef");
// Shows the measured ratio as computed. Once something has been measured, probeReading does not
// use this text but works the ratio out again with labRatio, where a voltage below kZeroVoltage
// counts as zero.
inline constexpr common::ControlId VSWR = controlId(kControls, "VSWR");
inline constexpr common::ControlId Emeas = controlId(kControls, "Emeas");
inline constexpr common::ControlId PeakLight = controlId(kControls, "PeakLight");
inline constexpr common::ControlId ValleyLight = controlId(kControls, "ValleyLight");
// Drawn on through the canvas given to VantrelLogic, not through the form. DrawMeter clears it and
// draws the whole face again for each measurement.
inline constexpr common::ControlId Meter = controlId(kControls, "Meter");
// Has no partial redraw: DrawCarriage reloads the line figure first, which removes the carriage at
// its old position.
inline constexpr common::ControlId Slide = controlId(kControls, "Slide");
inline constexpr common::ControlId cmdExit = controlId(kControls, "cmdExit");
}  // namespace id

}  // namespace vantrel
