// The Smith-chart calculator as a page: its window's handlers bound to the controls.
#include "hand_over.h"
#include "measured_load_dialog.h"
#include "orbisk_controls.h"
#include "orbisk_logic.h"
#include "orbisk_menu.h"
#include "orbisk_program.h"
#include "orbisk_spoken.h"
#include "page.h"

#include <optional>

namespace orbisk {
namespace {

class OrbiskPage : public web::PageProgram, private OrbiskMenuShell {
public:
    OrbiskPage() : PageProgram(kProgram, kWindow, kControls, kAccessible), logic_(model(), surface(id::SC), *this) {
        logic_.FormLoad();
        bindHandlers(logic_, kHandlers);
        speak(0, kSpokenReadouts, [this](common::ControlId id) { return logic_.describe(id); });
        makeMeasuredWindow();
    }

    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    // The chart's entries, run by the core (orbisk_menu.h); the page opens what they ask for.
    void menuChosen(int action) override { chooseMenuEntry(logic_, model(), action, *this); }
    // The layers as kept, then a load handed over in the address's fragment
    // ("#vswr=4.7633&min=0.292", "#load=95+110j&length=0.125"), read as the
    // same options on the command line; a value refused is said in the page.
    void started(const web::Settings& settings, std::string_view fragment) override {
        applyLayerSettings(logic_, [&settings](std::string_view key) {
            // The last value kept for the key stands.
            std::optional<std::string> value;
            for (const auto& [k, v] : settings)
                if (k == key) value = v;
            return value;
        });
        std::vector<std::string> tokens;
        for (const auto& [key, value] : web::fragmentPairs(fragment)) tokens.push_back("--" + key + "=" + value);
        if (tokens.empty()) return;
        const HandOver h = parseHandOver(tokens);
        if (!h.ok()) tell(refusedHandOver(h.error));
        else logic_.applyHandOver(h);
    }

private:
    MeasuredLoadDialogLogic& measuredLoad() override { return *measured_; }
    void showMeasuredLoad() override { showWindow(measuredWindow_); }
    void store(const char* key, const char* value) override { PageProgram::store(key, value); }

    // "Load from VSWR and minimum": its OK fills R and X and draws the construction.
    void makeMeasuredWindow() {
        measuredWindow_ = addWindow("MeasuredLoad", kMeasuredLoadWindow, kMeasuredLoadControls, kMeasuredAccessible);
        measured_.emplace(model(measuredWindow_), model().number(id::Zo));
        bindHandlers(measuredWindow_, *measured_, kMeasuredLoadHandlers);
        onClick(measuredWindow_, measid::MeasOK, [this] {
            const std::optional<MeasuredLoad> m = measured_->MeasOKClick();
            if (!m) return;
            hideWindow(measuredWindow_);
            logic_.LoadFromMeasurement(*m);
        });
        onClick(measuredWindow_, measid::MeasCancel, [this] { hideWindow(measuredWindow_); });
        setDialogKeys(measuredWindow_, measid::MeasOK, measid::MeasCancel);
        speak(measuredWindow_, kMeasuredSpokenReadouts);
    }

    // A blank chart for paper, drawn by the core on its A4 page apart from
    // the window (its pixels go to no canvas), printed as vectors on A4.
    void printBlankChart() override {
        web::PageSurface blank(kBlankPage, -1);
        OrbiskLogic::drawBlankChart(blank, logic_.admittanceGrid());
        printDrawing(web::svgOf(blank), "Blank Smith chart");
    }

    OrbiskLogic logic_;
    int measuredWindow_ = 0;
    std::optional<MeasuredLoadDialogLogic> measured_;
};

}  // namespace
}  // namespace orbisk

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<orbisk::OrbiskPage>(); }
