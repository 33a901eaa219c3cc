#include "settings_keys.h"

#include "menu_model.h"

namespace midend {

std::optional<int> zoomStepOf(std::string_view text) {
    for (int step : kMenuZoomSteps)
        if (text == std::to_string(step)) return step;
    return std::nullopt;
}

bool settingOn(const std::optional<std::string>& kept) { return kept && *kept == "1"; }

}  // namespace midend
