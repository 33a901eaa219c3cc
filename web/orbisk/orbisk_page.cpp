// The Smith-chart calculator as a page: its window's handlers bound to the controls.
#include "hand_over.h"
#include "orbisk_controls.h"
#include "orbisk_logic.h"
#include "orbisk_program.h"
#include "page.h"

namespace orbisk {
namespace {

class OrbiskPage : public web::PageProgram {
public:
    OrbiskPage() : PageProgram(kProgram, kWindow, kControls, kAccessible), logic_(model(), surface(id::SC), *this) {
        logic_.FormLoad();
        bindHandlers(logic_, kHandlers);
    }

    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    void menuChosen(int action) override {
        const auto chosen = static_cast<MenuAction>(action);
        if (!logic_.menuAction(chosen)) return;
        // The layers are kept for the next start, "1" for on.
        store(kAdmittanceKey, logic_.admittanceGrid() ? "1" : "0");
        store(kScalesKey, logic_.wavelengthScales() ? "1" : "0");
    }
    // The layers as kept, then a load handed over in the address's fragment
    // ("#vswr=4.7633&min=0.292", "#load=95+110j&length=0.125"), read as the
    // same options on the command line; a value refused is said in the page.
    void started(const std::map<std::string, std::string>& settings, std::string_view fragment) override {
        auto on = [&](const char* key) {
            const auto at = settings.find(key);
            return at != settings.end() && at->second == "1";
        };
        logic_.setAdmittanceGrid(on(kAdmittanceKey));
        logic_.setWavelengthScales(on(kScalesKey));
        std::vector<std::string> tokens;
        for (const auto& [key, value] : web::fragmentPairs(fragment)) tokens.push_back("--" + key + "=" + value);
        if (tokens.empty()) return;
        const HandOver h = parseHandOver(tokens);
        if (!h.ok()) tell(kProgram.title, std::string(kProgram.name) + ": " + h.error);
        else logic_.applyHandOver(h);
    }

private:
    static constexpr const char* kAdmittanceKey = "admittance";
    static constexpr const char* kScalesKey = "scales";
    OrbiskLogic logic_;
};

}  // namespace
}  // namespace orbisk

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<orbisk::OrbiskPage>(); }
