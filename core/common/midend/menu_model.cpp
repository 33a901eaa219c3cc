#include "midend/menu_model.h"

#include "midend/page_zoom.h"
#include "midend/zoom_layout.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace midend {

std::vector<MenuEntry> windowMenu(const MenuState& s) {
    using Kind = MenuEntry::Kind;
    const bool desktop = s.shell == ShellKind::Desktop;
    std::vector<MenuEntry> m;
    auto entry = [&m](std::string caption, Command command, std::string keys = {}, bool enabled = true,
                      int value = 0) -> MenuEntry& {
        MenuEntry e;
        e.caption = std::move(caption);
        e.command = command;
        e.keys = std::move(keys);
        e.enabled = enabled;
        e.value = value;
        m.push_back(std::move(e));
        return m.back();
    };
    auto mark = [&m](Kind kind, std::string caption = {}) {
        MenuEntry e;
        e.kind = kind;
        e.caption = std::move(caption);
        m.push_back(std::move(e));
    };
    auto line = [&mark] { mark(Kind::Separator); };
    // A drawing's keys are shown where they do what the entry does: over the main drawing.
    entry(kCopyPictureText, Command::CopyPicture, s.pictureIsMain ? kCopyPictureKeys : "", s.hasPicture);
    if (desktop) {
        entry(kSavePictureText, Command::SavePicture, s.pictureIsMain ? kSavePictureKeys : "", s.hasPicture);
        entry(kSaveWindowText, Command::SaveWindow);
    } else {
        entry(kSavePicturePngText, Command::SavePicturePng, s.pictureIsMain ? kSavePictureKeys : "", s.hasPicture);
        entry(kSavePictureSvgText, Command::SavePictureSvg, "", s.hasPicture);
        entry(kSaveWindowPngText, Command::SaveWindow);
    }
    // Over a drawing Print prints that drawing, elsewhere the whole window:
    // Ctrl+P does the same where the pointer is, so it is shown in both.
    entry(kPrintText, Command::Print, kPrintKeys);
    line();
    // The program's own entries, a group of their own below the pictures:
    // the shared entries keep their places.
    for (const common::MenuItem& item : s.own) {
        MenuEntry& e = entry(item.caption, Command::Program, "", item.enabled, item.action);
        e.checkable = item.checkable;
        e.checked = item.checked;
    }
    if (!s.own.empty()) line();
    // The desktop's steps, and in the page those below 100 % too, for a
    // window fitted to a small screen.
    const std::span<const int> steps =
        desktop ? std::span<const int>(common::kZoomSteps) : std::span<const int>(common::kPageZoomSteps);
    auto next = [desktop](int zoom, int direction) {
        return desktop ? common::nextZoomStep(zoom, direction) : common::nextPageZoomStep(zoom, direction);
    };
    // A zoom larger than the screen holds is there but cannot be chosen:
    // Zoom in goes to the next step where it fits (in the page a fit between
    // two steps is Fit to screen's).
    const int up = next(s.zoom, +1);
    const int larger = up <= s.fittingZoom ? up : std::min(s.zoom, s.fittingZoom);
    const int smaller = next(s.zoom, -1);
    // The browser keeps Ctrl++, Ctrl+- and Ctrl+0 for its own zoom.
    entry(kZoomInText, Command::Zoom, desktop ? kZoomInKeys : "", larger > s.zoom, larger);
    entry(kZoomOutText, Command::Zoom, desktop ? kZoomOutKeys : "", smaller < s.zoom, smaller);
    mark(Kind::BeginSubmenu, kZoomText);
    for (int step : steps) {
        MenuEntry& e = entry(std::to_string(step) + " %", Command::Zoom, desktop && step == 100 ? kActualSizeKeys : "",
                             step <= s.fittingZoom, step);
        e.checkable = true;
        e.exclusive = true;
        e.checked = step == s.zoom;
    }
    line();
    // The desktop sets the largest step that fits; the page keeps fitting
    // (as the screen turns or the browser's window changes) and keeps the
    // choice, not a fitted percent below 100 that names no step.
    entry(kFitToScreenText, Command::Zoom, "", true, desktop ? s.fittingZoom : common::kFitZoom);
    mark(Kind::EndSubmenu);
    line();
    entry(kHelpText, Command::Help, kHelpKeys);
    entry(kAboutText, Command::About);
    line();
    // As Ctrl+Q and closing the window: the program ends.
    entry(kQuitText, Command::Quit, desktop ? kQuitKeys : "");
    return m;
}

Command windowKey(std::string_view key, bool ctrl, bool shift, bool alt) {
    auto is = [&key](char lower) { return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A'); };
    if (alt) return Command::None;
    if (key == "F1") return ctrl || shift ? Command::None : Command::Help;
    if (!ctrl) return Command::None;
    // The letter as typed: upper case with Shift or Caps Lock alike.
    if (shift && is('c')) return Command::CopyPicture;
    if (!shift && is('s')) return Command::SavePicturePng;
    if (!shift && is('p')) return Command::Print;
    return Command::None;
}

}  // namespace midend
