// The window menu, the pictures' names, SVG and the main drawing of the
// page's windows, from the core's model: the page's script only shows the
// entries and runs the command of the one chosen.
#include "export.h"
#include "page.h"

#include "midend/dialogs.h"
#include "midend/menu_model.h"
#include "midend/picture_svg.h"
#include "midend/pictures_model.h"
#include "drawing/svg_writer.h"

#include <cstdio>
#include <string>

namespace web {
namespace {

// A command's name for the page's script.
const char* commandName(midend::Command c) {
    switch (c) {
        case midend::Command::CopyPicture:
            return "copy";
        case midend::Command::SavePicture:
        case midend::Command::SavePicturePng:
            return "savePng";
        case midend::Command::SavePictureSvg:
            return "saveSvg";
        case midend::Command::SaveWindow:
            return "saveWindow";
        case midend::Command::Print:
            return "print";
        case midend::Command::Program:
            return "program";
        case midend::Command::Zoom:
            return "zoom";
        case midend::Command::Help:
            return "help";
        case midend::Command::About:
            return "about";
        case midend::Command::Quit:
            return "quit";
        case midend::Command::None:
            break;
    }
    return "none";
}

const char* kindName(midend::MenuEntry::Kind k) {
    switch (k) {
        case midend::MenuEntry::Kind::Separator:
            return "separator";
        case midend::MenuEntry::Kind::BeginSubmenu:
            return "begin";
        case midend::MenuEntry::Kind::EndSubmenu:
            return "end";
        case midend::MenuEntry::Kind::Entry:
            break;
    }
    return "entry";
}

const char* flag(bool on) { return on ? "true" : "false"; }

}  // namespace

int PageProgram::mainSurface(int window) const {
    if (window < 0 || static_cast<size_t>(window) >= windows_.size()) return -1;
    const Window& w = windows_[static_cast<size_t>(window)];
    const int main = midend::mainDrawing(w.controls, [&w](int i) { return w.model->visible(common::ControlId{i}); });
    return main < 0 ? -1 : w.surfaceOf[static_cast<size_t>(main)];
}

std::string PageProgram::windowMenu(int window, int target, int zoom, int fittingZoom) const {
    if (window < 0 || static_cast<size_t>(window) >= windows_.size()) return "{}";
    const int main = mainSurface(window);
    const int picture = target >= 0 && static_cast<size_t>(target) < surfaces_.size() ? target : main;
    midend::MenuState state;
    state.shell = midend::ShellKind::Page;
    state.hasPicture = picture >= 0;
    state.pictureIsMain = picture >= 0 && picture == main;
    // The program's own entries are its window's.
    if (window == 0) state.own = menuItems();
    state.zoom = zoom;
    state.fittingZoom = fittingZoom;
    std::string out = "{\"picture\":" + std::to_string(picture) + ",\"entries\":[";
    bool first = true;
    for (const midend::MenuEntry& e : midend::windowMenu(state)) {
        out += first ? "{" : ",{";
        first = false;
        out += "\"kind\":\"" + std::string(kindName(e.kind)) + "\",\"caption\":" + jsonText(e.caption) +
               ",\"keys\":" + jsonText(e.keys) + ",\"command\":\"" + commandName(e.command) +
               "\",\"value\":" + std::to_string(e.value) + ",\"checkable\":" + flag(e.checkable) +
               ",\"checked\":" + flag(e.checked) + ",\"exclusive\":" + flag(e.exclusive) +
               ",\"enabled\":" + flag(e.enabled) + "}";
    }
    return out + "]}";
}

std::string svgOf(const PageSurface& surface) {
    common::SvgShell shell;
    shell.fontPixels = kFontPixels;
    shell.lineHeight = js::lineHeight(0, kFontPixels);
    shell.ascent = js::ascent(0, kFontPixels);
    shell.textWidth = [](const common::TextOp& t) {
        return js::textWidth(t.text.data(), static_cast<int>(t.text.size()), t.bold ? 1 : 0, kFontPixels);
    };
    shell.picture = [](const common::RasterPicture& p) { return midend::pictureSvg(p); };
    return common::writeSvg(surface.record(), surface.baseWidth(), surface.baseHeight(), surface.background(), shell);
}

std::string PageProgram::pictureFile(int surface) const {
    for (const Window& w : windows_)
        for (size_t i = 0; i < w.controls.size(); ++i)
            if (w.surfaceOf[i] == surface)
                return midend::pictureFileName(info_.name, midend::pictureName(w.controls[i].name), "");
    return midend::pictureFileName(info_.name, "", "");
}

std::string PageProgram::windowPictureFile(int window) const {
    const std::string name = window >= 0 && static_cast<size_t>(window) < windows_.size()
                                 ? windows_[static_cast<size_t>(window)].name
                                 : std::string("Form1");
    return midend::pictureFileName(info_.name, midend::windowPictureName(name), "");
}

}  // namespace web

using web::giveResult;

// The window menu of window over surface target (-1 none), at a zoom with the largest that fits.
RFL_EXPORT(rfl_window_menu) const char* rfl_window_menu(int window, int target, int zoom, int fitting) {
    return giveResult(web::runningProgram()->windowMenu(window, target, zoom, fitting));
}
// The surface a window's picture entries and keys mean, -1 for none.
RFL_EXPORT(rfl_main_surface) int rfl_main_surface(int window) { return web::runningProgram()->mainSurface(window); }
// The names of a surface's and of a window's picture files, without the extension.
RFL_EXPORT(rfl_picture_file) const char* rfl_picture_file(int surface) {
    return giveResult(web::runningProgram()->pictureFile(surface));
}
RFL_EXPORT(rfl_window_picture_file) const char* rfl_window_picture_file(int window) {
    return giveResult(web::runningProgram()->windowPictureFile(window));
}
// What a key does in the window, as a command of the menu's ("copy", "savePng",
// "print", "help"), or "none": key is the key's name, length bytes.
RFL_EXPORT(rfl_window_key) const char* rfl_window_key(const char* key, int length, int ctrl, int shift, int alt) {
    const std::string_view name(key, static_cast<size_t>(length > 0 ? length : 0));
    return giveResult(web::commandName(midend::windowKey(name, ctrl != 0, shift != 0, alt != 0)));
}
// The page's notices: 1 a browser that lets no page copy pictures, 2 a copy that failed.
RFL_EXPORT(rfl_notice) const char* rfl_notice(int which) {
    return giveResult(which == 1 ? midend::kNoClipboardNotice : midend::kNotCopiedNotice);
}
// What a page says when its frame keeps it from saving (1) or printing (2): {"title", "text"}.
RFL_EXPORT(rfl_frame_blocks) const char* rfl_frame_blocks(int which) {
    const midend::Dialog d =
        midend::blockedByFrame(which == 1 ? midend::FrameBlocks::Saving : midend::FrameBlocks::Printing);
    return giveResult("{\"title\":" + web::jsonText(d.title) + ",\"text\":" + web::jsonText(d.text) + "}");
}
// The titles of the help (1) and of About (2).
RFL_EXPORT(rfl_dialog_title) const char* rfl_dialog_title(int which) {
    const char* program = web::runningProgram()->info().title;
    return giveResult(which == 1 ? midend::helpTitle(program) : midend::aboutTitle(program));
}
// A framed drawing's border colors, outer and inner shadow, outer and inner light, as CSS.
RFL_EXPORT(rfl_frame_colors) const char* rfl_frame_colors() {
    std::string out;
    for (common::Rgb c :
         {midend::kFrameOuterShadow, midend::kFrameInnerShadow, midend::kFrameOuterLight, midend::kFrameInnerLight}) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s#%06x", out.empty() ? "" : ",", static_cast<unsigned>(c & 0xffffffu));
        out += hex;
    }
    return giveResult(out);
}
