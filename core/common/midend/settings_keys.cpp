/*
 * Reads a kept on-or-off text, testing that one exists before dereferencing the optional.
 */
#include "midend/settings_keys.h"

namespace midend {

bool settingOn(const std::optional<std::string>& kept) { return kept && *kept == "1"; }

}  // namespace midend
