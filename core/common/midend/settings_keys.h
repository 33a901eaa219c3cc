// The keys a program keeps between starts and the checks of their values,
// the same on the desktop (its settings file) and in the page (the browser's
// storage): a value that fails its check is as if none were kept.
#pragma once

#include <optional>
#include <string>

namespace midend {

// The zoom last chosen in the window, percent: exactly the digits of a zoom
// step, checked by zoomStepOf (midend/zoom_layout.h) as --zoom is.
inline constexpr const char* kZoomKey = "zoom";

// An on-or-off setting is kept as "1" for on and "0" for off; anything else,
// or nothing kept, is off.
bool settingOn(const std::optional<std::string>& kept);
inline const char* settingText(bool on) { return on ? "1" : "0"; }

}  // namespace midend
