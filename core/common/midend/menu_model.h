// The window menu of every program window, as data: the shared entries
// (pictures, zoom, help, About, quit), the program's own entries between the
// pictures and the zoom, their captions, shortcuts, check marks and enabled
// state, and what each does. The desktop builds a QMenu from it, the page a
// list of buttons; both hand the chosen entry back as its command. The zoom
// entries offer the desktop's steps of midend/zoom_layout.h, and in the page
// the page's steps of midend/page_zoom.h.
#pragma once

#include "midend/menu.h"

#include <string_view>
#include <string>
#include <vector>

namespace midend {

// What an entry does.
enum class Command : int {
    None = 0,
    CopyPicture,     // the drawing onto the clipboard
    SavePicture,     // the drawing to a file whose format the save dialog asks (desktop)
    SavePicturePng,  // the drawing as PNG (page: one entry per format, no dialog asks)
    SavePictureSvg,  // the drawing as SVG (page)
    SaveWindow,      // the whole window as PNG
    Print,           // the drawing the menu was opened over, else the whole window
    Program,         // the program's own entry: value is its action
    Zoom,            // value is the zoom it sets, percent (in, out, a step, fit; the page's fit: kFitZoom)
    Help,
    About,
    Quit,  // the program ends, as closing its window
};

// Which shell shows the menu: the page has no file dialog (a format is an
// entry of its own) and leaves the browser its own keys (Ctrl++, Ctrl+-,
// Ctrl+0 zoom the browser, Ctrl+Q ends it).
enum class ShellKind { Desktop, Page };

// One line of the menu.
struct MenuEntry {
    enum class Kind { Entry, Separator, BeginSubmenu, EndSubmenu };
    Kind kind = Kind::Entry;
    std::string caption;  // UTF-8, as shown; a submenu's caption
    std::string keys;     // the shortcut shown, in portable text ("Ctrl+Shift+C"); empty for none
    Command command = Command::None;
    int value = 0;  // Program: the action; Zoom: the percent it sets
    bool checkable = false;
    bool checked = false;
    bool exclusive = false;  // one of a group of which one is checked (the zoom steps)
    bool enabled = true;
};

// What the menu depends on when it opens.
struct MenuState {
    ShellKind shell = ShellKind::Desktop;
    bool hasPicture = false;     // a drawing the picture entries mean (the one under the pointer, else the main one)
    bool pictureIsMain = false;  // that drawing is the window's main one: its keys are shown
    std::vector<common::MenuItem> own;  // the program's entries for this window
    int zoom = 100;                     // the window's zoom, percent
    int fittingZoom = 100;              // the zoom at which the whole window fits the screen (the shell's fit)
};

// The captions of the shared entries.
inline constexpr const char* kCopyPictureText = "Copy picture";
inline constexpr const char* kSavePictureText = "Save picture as\u2026";
inline constexpr const char* kSavePicturePngText = "Save picture as PNG\u2026";
inline constexpr const char* kSavePictureSvgText = "Save picture as SVG\u2026";
inline constexpr const char* kSaveWindowText = "Save window as\u2026";
inline constexpr const char* kSaveWindowPngText = "Save window as PNG\u2026";
inline constexpr const char* kPrintText = "Print\u2026";
inline constexpr const char* kZoomInText = "Zoom in";
inline constexpr const char* kZoomOutText = "Zoom out";
inline constexpr const char* kZoomText = "Zoom";
inline constexpr const char* kFitToScreenText = "Fit to screen";
inline constexpr const char* kHelpText = "Help";
inline constexpr const char* kAboutText = "About";
inline constexpr const char* kQuitText = "Quit";

// The window's shortcuts, portable text.
inline constexpr const char* kCopyPictureKeys = "Ctrl+Shift+C";
inline constexpr const char* kSavePictureKeys = "Ctrl+S";
inline constexpr const char* kPrintKeys = "Ctrl+P";
inline constexpr const char* kZoomInKeys = "Ctrl++";
inline constexpr const char* kZoomOutKeys = "Ctrl+-";
inline constexpr const char* kActualSizeKeys = "Ctrl+0";
inline constexpr const char* kHelpKeys = "F1";
inline constexpr const char* kQuitKeys = "Ctrl+Q";

// The menu as it stands: entries, separators and the zoom submenu in their order.
std::vector<MenuEntry> windowMenu(const MenuState& state);

// A key of the window's own (no field's): Ctrl+Shift+C copies the main
// drawing, Ctrl+S saves it, Ctrl+P prints the drawing under the pointer,
// F1 shows the help. key is the key's character or name ("s", "S" with Caps
// Lock, "F1"); None for any other key.
Command windowKey(std::string_view key, bool ctrl, bool shift, bool alt);

}  // namespace midend
