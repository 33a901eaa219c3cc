// What the chart's own menu entries do, for both shells: the measured load's
// window opened with the chart's Zo, the layers switched and kept, a blank
// chart printed; and the names the measurement's window gives its fields.
#pragma once

#include "midend/controls.h"
#include "midend/dialogs.h"
#include "midend/form_model.h"
#include "measured_load_dialog.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbisk {

class OrbiskLogic;

// Spoken names of the measurement's fields.
inline constexpr common::AccessibleRow kMeasuredAccessible[] = {
    {"MeasVSWR", "VSWR"},
    {"MeasMinimum", "Minimum to load, wavelengths"},
    {"MeasCm", "or in centimetres"},
    {"MeasFreq", "at the frequency, MHz"},
    {"MeasZmin", "Z at the minimum, ohms"},
};

// The measurement's checks as its fields are left; OK and Cancel are each shell's own.
inline constexpr common::HandlerRow<MeasuredLoadDialogLogic> kMeasuredLoadHandlers[] = {
    {measid::MeasVSWR, common::Event::LostFocus, &MeasuredLoadDialogLogic::MeasVSWRLostFocus},
    {measid::MeasCm, common::Event::LostFocus, &MeasuredLoadDialogLogic::MeasCmLostFocus},
    {measid::MeasFreq, common::Event::LostFocus, &MeasuredLoadDialogLogic::MeasFreqLostFocus},
};

// The layers' keys among the kept settings, each on or off.
inline constexpr const char* kAdmittanceKey = "admittance";
inline constexpr const char* kScalesKey = "scales";

// What the entries ask of the shell.
class OrbiskMenuShell {
public:
    virtual ~OrbiskMenuShell() = default;
    // The logic of "Load from VSWR and minimum", its window made when first
    // asked (what was typed there stays for the next time).
    virtual MeasuredLoadDialogLogic& measuredLoad() = 0;
    // Shows that window in front.
    virtual void showMeasuredLoad() = 0;
    // Prints a blank chart, as the layers stand, on A4.
    virtual void printBlankChart() = 0;
    // Keeps a setting for the next start; a failure is no fault of the window.
    virtual void store(const char* key, const char* value) = 0;
};

// Runs the entry of action (a MenuAction) chosen in the chart's menu; form is the chart window's.
void chooseMenuEntry(OrbiskLogic& logic, const common::FormModel& form, int action, OrbiskMenuShell& shell);

// The layers as kept: kept gives the text stored for a key, none for none.
void applyLayerSettings(OrbiskLogic& logic, const std::function<std::optional<std::string>(std::string_view)>& kept);

// What a refused hand-over says ("orbisk: ..."), on the command line, to the
// program that handed it and in the page.
std::string handOverRefusal(std::string_view error);
midend::Dialog refusedHandOver(std::string_view error);

}  // namespace orbisk
