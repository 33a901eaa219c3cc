/*
 * Sends a chosen menu entry to the shell, which has the windows and the printer, or to the logic,
 * which switches the layers. The layers' states are stored under two keys, and applyLayerSettings
 * reads the same keys back into the logic.
 */
#include "orbisk_menu.h"

#include "measured_load_dialog.h"
#include "orbisk_controls.h"
#include "orbisk_logic.h"
#include "orbisk_program.h"
#include "midend/settings_keys.h"

namespace orbisk {

// An action that is no MenuAction matches no case and does nothing.
void chooseMenuEntry(OrbiskLogic& logic, const common::FormModel& form, int action, OrbiskMenuShell& shell) {
    const auto chosen = static_cast<MenuAction>(action);
    switch (chosen) {
        case MenuAction::LoadFromMeasurement:
            // The chart's Zo as it is now.
            shell.measuredLoad().setZo(form.number(id::Zo));
            shell.showMeasuredLoad();
            return;
        case MenuAction::PrintBlankChart:
            shell.printBlankChart();
            return;
        case MenuAction::AdmittanceGrid:
        case MenuAction::WavelengthScales:
            if (!logic.menuAction(chosen)) return;
            // Read after the switch, so the new state is kept; both layers are stored whichever
            // one changed.
            shell.store(kAdmittanceKey, midend::settingText(logic.admittanceGrid()));
            shell.store(kScalesKey, midend::settingText(logic.wavelengthScales()));
            return;
    }
}

void applyLayerSettings(OrbiskLogic& logic, const std::function<std::optional<std::string>(std::string_view)>& kept) {
    logic.setAdmittanceGrid(midend::settingOn(kept(kAdmittanceKey)));
    logic.setWavelengthScales(midend::settingOn(kept(kScalesKey)));
}

std::string handOverRefusal(std::string_view error) { return std::string(kProgram.name) + ": " + std::string(error); }

midend::Dialog refusedHandOver(std::string_view error) {
    return {midend::Dialog::Kind::Tell, {}, kProgram.title, handOverRefusal(error)};
}

}  // namespace orbisk
