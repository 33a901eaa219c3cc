// The page's fields: where Enter of a touch keyboard moves the focus, and
// the notes beside number fields (both the core's, midend/field_entry.h),
// placed by the page's own measure of the note's text.
#include "page.h"

#include <algorithm>
#include <string>
#include <vector>

namespace web {
namespace {

std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + '"';
}

}  // namespace

int PageProgram::enterMoves(int control) {
    common::ControlId id;
    Window* w = ended_ ? nullptr : windowOf(control, &id);
    if (!w) return -1;
    const common::ControlId next = w->events->enterMoves(id);
    return next.index < 0 ? -1 : w->base + next.index;
}

void PageProgram::noteChanged(int window, common::ControlId id) {
    Window& w = windows_[static_cast<size_t>(window)];
    const common::FieldNote& note = w.events->note(id);
    if (!note.empty()) {
        // The note's lines in the windows' font at 100 %, as the page draws them.
        int widths[3];
        for (int lines = 1; lines <= 3; ++lines) {
            const std::string text = note.lines(lines);
            double widest = 0;
            for (size_t at = 0; at <= text.size();) {
                const size_t end = std::min(text.find('\n', at), text.size());
                widest = std::max(widest, js::textWidth(text.data() + at, static_cast<int>(end - at), 0, kFontPixels));
                at = end + 1;
            }
            widths[lines - 1] = static_cast<int>(widest + 0.999);
        }
        const int line = static_cast<int>(js::lineHeight(0, kFontPixels) + 0.999);
        // Clear of the notes that stand beside other fields.
        std::vector<common::TwipBox> others;
        for (size_t i = 0; i < w.notes.size(); ++i)
            if (static_cast<int>(i) != id.index && !w.events->note(common::ControlId{static_cast<int>(i)}).empty())
                others.push_back(w.notes[i].box);
        w.notes[static_cast<size_t>(id.index)] = common::notePlace(w.controls, w.row, id, widths, line, others);
    }
    js::noted(w.base + id.index);
}

std::string PageProgram::note(int control, int percent) {
    common::ControlId id;
    Window* w = windowOf(control, &id);
    if (!w) return {};
    const common::FieldNote& note = w->events->note(id);
    if (note.empty()) return {};
    const common::NotePlace& place = w->notes[static_cast<size_t>(id.index)];
    const common::TwipBox& b = place.box;
    const common::PixelBox p = common::zoomedBox(b.left, b.top, b.width, b.height, percent);
    return "{\"text\":" + quotedText(note.text()) + ",\"lines\":" + quotedText(note.lines(place.lines)) + ",\"box\":[" +
           std::to_string(p.left) + "," + std::to_string(p.top) + "," + std::to_string(p.width) + "," +
           std::to_string(p.height) + "]}";
}

}  // namespace web
