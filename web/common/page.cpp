/*
 * Turns a program's control tables into live windows, draws text, pictures and surfaces through
 * the page, and writes the program's state and layout as JSON for it. Each window gets its own
 * form model and events, while the drawing surfaces of all windows share one list, numbered in the
 * order they are made. Drawing goes into a surface's pixel buffer, with PagePainter supplying the
 * text and scaled pictures, and changed rectangles leave clipped through js::showPixels. The JSON
 * names controls by their place in the table, and a window's base turns that place into the number
 * the page uses. Two small parsers read the address's fragment and the kept settings back into
 * pairs.
 */
#include "page.h"

#include "midend/about.h"
#include "midend/tab_order.h"
#include "page_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace web {
namespace {

// The words written as "kind" in the description's JSON. The switch has no default, and a value
// outside its cases falls through to "label".
const char* kindName(common::Kind k) {
    switch (k) {
        case common::Kind::Label:
            return "label";
        case common::Kind::TextField:
            return "field";
        case common::Kind::Button:
            return "button";
        case common::Kind::List:
            return "list";
        case common::Kind::Lamp:
            return "lamp";
        case common::Kind::Surface:
            return "surface";
    }
    return "label";
}

// A JSON string of UTF-8 text.
void quote(std::string& out, std::string_view s) {
    out += '"';
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as
    // negative chars they would test below 0x20 and be escaped one by one.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string quoted(std::string_view s) {
    std::string out;
    quote(out, s);
    return out;
}

// A color as CSS text, or null for the toolkit's own.
void color(std::string& out, common::Rgb c) {
    if (c == common::kDefaultColor) {
        out += "null";
        return;
    }
    char hex[16];
    // The mask drops whatever lies above the low 24 bits, and the zero padding keeps six digits:
    // 0xff gives "#0000ff".
    std::snprintf(hex, sizeof hex, "\"#%06x\"", c & 0xffffffu);
    out += hex;
}

// A spoken name without the layout blanks of its caption.
std::string simplified(std::string_view s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            // A run of blanks gives one space, and none at the start because out is still empty
            // there: "  Start \n now " becomes "Start now" once the last space is popped below.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string jsonText(std::string_view text) { return quoted(text); }

// --- the painter ----------------------------------------------------------------------

common::PixelRect PagePainter::drawText(common::PixelBuffer& b, const common::TextOp& text, double x, double y,
                                        double scale) {
    // Text is asked for at a whole pixel size, so nearby scales share their inks: at 11 font
    // pixels a scale of 1.5 gives 16.5, rounded to 17.
    const int size = static_cast<int>(std::lround(kFontPixels * scale));
    const Ink& ink = inkOf(text, size);
    // Text wholly outside the buffer changes nothing and gives an empty rectangle. The test is
    // negated as a whole so that a NaN position also leaves here, before the conversions to int.
    if (!(x < b.width() && y < b.height() && x + ink.textWidth > 0 && y + ink.textHeight > 0)) return {};
    const int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
    blendInk(b, ink.cover.data(), left, top, ink.width, ink.height, text.color);
    return {left, top, left + ink.textWidth + 2, top + ink.textHeight + 2};
}

// Gives a reference into the shared cache. It stays good while entries are added, but not past a
// clear, so a caller must be done with it before asking for another ink.
const PagePainter::Ink& PagePainter::inkOf(const common::TextOp& text, int size) {
    // The same texts come back with every drawing (the chart's numbers, the
    // readouts' captions): each ink is asked of the page once, kept for all
    // surfaces by its text, font, size and color, the oldest let go when
    // too many are kept.
    constexpr size_t kKeptInks = 512;
    static std::unordered_map<std::string, Ink> kept;
    std::string key;
    key.reserve(text.text.size() + 12);
    // The parts of fixed size come first and the text last, so two different requests cannot run
    // together into the same key.
    key += text.bold ? 'b' : 'r';
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&text.color), sizeof text.color);
    key += text.text;
    if (auto at = kept.find(key); at != kept.end()) return at->second;
    // A full cache is emptied as a whole, not entry by entry: the 513th distinct ink finds 512
    // kept, clears them and starts again.
    if (kept.size() >= kKeptInks) kept.clear();
    Ink ink;
    int box[4] = {};
    // A first guess that spares small texts a second call; a larger ink costs one refused call
    // that tells the size needed.
    ink.cover.resize(1024);
    for (;;) {
        const int n = js::textInk(text.text.data(), static_cast<int>(text.text.size()), text.bold ? 1 : 0, text.color,
                                  size, ink.cover.data(), static_cast<int>(ink.cover.size()), box);
        if (n >= 0) {
            // Cut to the bytes really written, so the cache does not keep the spare room.
            ink.cover.resize(static_cast<size_t>(n));
            break;
        }
        ink.cover.resize(static_cast<size_t>(-n));  // room for a larger ink, then asked again
    }
    ink.width = box[0], ink.height = box[1], ink.textWidth = box[2], ink.textHeight = box[3];
    return kept.emplace(std::move(key), std::move(ink)).first->second;
}

// The font number is ignored, as currentFont gives 0 for every surface. Heights are kept by weight
// and rounded size, so at 11 font pixels the scales 1.0 and 1.04 share one entry.
double PagePainter::lineHeight(int, bool bold, double scale) {
    // The font's measures stay the page's life long: each size asked once.
    const int size = static_cast<int>(std::lround(kFontPixels * scale));
    for (const LineHeight& h : lineHeights_)
        if (h.bold == bold && h.size == size) return h.height;
    const double height = js::lineHeight(bold ? 1 : 0, size);
    lineHeights_.push_back({bold, size, height});
    return height;
}

void PagePainter::drawScaledPicture(common::PixelBuffer& b, const common::RasterPicture& picture, double scale) {
    // Each device pixel takes the image pixel its center lies in.
    if (!picture.rows || !(scale > 0)) return;
    // Rounding up keeps a last column that is only partly covered: 5 image pixels at scale 0.5
    // make 2.5, so 3 device pixels. The picture starts at the buffer's corner and is cut at its
    // right and lower edges.
    const int w = std::min(b.width(), static_cast<int>(std::ceil(picture.width * scale)));
    const int h = std::min(b.height(), static_cast<int>(std::ceil(picture.height * scale)));
    common::withPacking(b, [&](auto pack) {
        for (int y = 0; y < h; ++y) {
            // At scale 2, device row 3 has its center at 3.5 / 2 = 1.75 and takes image row 1. The
            // limit is needed when shrinking: with 5 rows at scale 0.5, device row 2 gives 2.5 /
            // 0.5 = 5, one past the last row, and is held at 4.
            const int sy = std::min(picture.height - 1, static_cast<int>((y + 0.5) / scale));
            const std::uint32_t* src = picture.rows + sy * picture.stride;
            common::Pixel* dst = b.row(y);
            for (int x = 0; x < w; ++x)
                dst[x] = pack(src[std::min(picture.width - 1, static_cast<int>((x + 0.5) / scale))]);
        }
    });
}

// --- the surfaces ----------------------------------------------------------------------

PageSurface::PageSurface(const common::ControlRow& row, int index)
    : index_(index), framed_((row.flags & common::Framed) != 0) {
    // The row's size includes the border on both sides, so it is taken off twice. The sizes below
    // are kept at 1 or more, even for a row smaller than its frame.
    const int frame = framed_ ? 2 * kFramePixels : 0;
    baseWidth_ = std::max(1, row.width / common::kTwipsPerPixel - frame);
    baseHeight_ = std::max(1, row.height / common::kTwipsPerPixel - frame);
    width_ = baseWidth_, height_ = baseHeight_;
    // The canvas is given the address of a member, so the surface must stay where it was built.
    // PageProgram holds each one by unique_ptr, and its list can grow without moving them.
    setPainter(&painter_);
    // The canvas's ImageData takes bytes R, G, B, A: the buffer is kept so,
    // and the page shows its words where they lie, with no copy and no swap.
    setChannelOrder(common::ChannelOrder::Canvas);
    // The browser paints a canvas only after the handler has returned to it:
    // a push while a handler draws would copy the pixels once more for no
    // picture on the screen, and the pacer's looks at the system clock cost
    // a call out of the module each. A clock that stands still pushes once,
    // when the page asks after each event.
    setPushClock([] { return std::int64_t{0}; });
    // The default color is a marker and not a color to paint with, so such rows leave the canvas's
    // own settings alone.
    if (row.back != common::kDefaultColor) setBackground(row.back);
    if (row.fore != common::kDefaultColor) ForeColor = row.fore;
}

// The new size, ratio and zoom are stored before setDevice is called, since ensureBuffer later
// repeats that call with the stored values. When setDevice answers false the whole buffer is sent
// from here; a redraw sends it through redrawn.
void PageSurface::place(int width, int height, double ratio, double zoom) {
    width_ = std::max(1, width), height_ = std::max(1, height), ratio_ = ratio;
    setZoom(zoom);
    if (!setDevice(width_, height_, ratio_)) showAll();
}

void PageSurface::ensureBuffer(bool) { setDevice(width_, height_, ratio_); }

// Does nothing unless postPush has set the flag since the last push. The flag is cleared before
// pushing, so that a push posted during pushPosted stays pending and is not lost.
void PageSurface::pushPending() {
    if (!posted_) return;
    posted_ = false;
    pushPosted();
}

void PageSurface::showDirty(const common::PixelRect& d) { show(d); }

// The rectangle's right and lower edges are inclusive, hence the minus 1. A buffer without width
// has nothing to show yet.
void PageSurface::showAll() {
    const common::PixelBuffer& b = buffer();
    if (b.width() <= 0) return;
    show({0, 0, b.width() - 1, b.height() - 1});
}

// All pixels go to the page through here. Clipping comes first, because the script is handed the
// buffer's raw address and must be given a part that lies inside it.
void PageSurface::show(common::PixelRect r) {
    const common::PixelBuffer& b = buffer();
    r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
    r.right = std::min(r.right, b.width() - 1), r.bottom = std::min(r.bottom, b.height() - 1);
    if (r.empty()) return;
    // Inclusive edges become a width and a height: columns 3 to 7 are 5 pixels. The buffer's full
    // size goes along because the page needs it to find the rows.
    js::showPixels(index_, reinterpret_cast<const std::uint8_t*>(b.pixels()), b.width(), b.height(), r.left, r.top,
                   r.right - r.left + 1, r.bottom - r.top + 1);
}

// --- the program -----------------------------------------------------------------------

PageProgram::PageProgram(const common::ProgramInfo& info, const common::WindowRow& window,
                         std::span<const common::ControlRow> controls,
                         std::span<const common::AccessibleRow> accessible)
    : info_(info) {
    // The first window must be made before any other: it gets number 0, which describe, layout,
    // about and the calls without a window number rely on. It alone starts as shown.
    makeWindow("Form1", window, controls, accessible);
    windows_[0].shown = true;
}

// Builds a window from its tables and appends it; its number is its place in windows_. The spans
// are kept and not copied, so the tables must outlive the program. Nothing here removes a window,
// so numbers and bases stay valid.
int PageProgram::makeWindow(std::string name, const common::WindowRow& window,
                            std::span<const common::ControlRow> controls,
                            std::span<const common::AccessibleRow> accessible) {
    const int number = static_cast<int>(windows_.size());
    Window w;
    w.name = std::move(name);
    w.row = window;
    w.controls = controls;
    w.accessible = accessible;
    w.model = std::make_unique<common::FormModel>(controls);
    // The events refer to the model. Both live on the heap, so that reference still holds after
    // the Window is moved into the vector.
    w.events = std::make_unique<common::FormEvents>(controls, *w.model);
    // Control numbers run on from window to window: after a first window of 10 controls and a
    // second of 4, the bases are 0, 10 and 14.
    w.base = number ? windows_.back().base + static_cast<int>(windows_.back().controls.size()) : 0;
    w.surfaceOf.assign(controls.size(), -1);
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != common::Kind::Surface) continue;
        // The index counts the surfaces of all windows, and is taken before the push so that it
        // names the surface added next. The same number is what the page receives in showPixels.
        w.surfaceOf[i] = static_cast<int>(surfaces_.size());
        surfaces_.push_back(std::make_unique<PageSurface>(controls[i], static_cast<int>(surfaces_.size())));
    }
    // The focus starts on the first control of the tab order.
    w.model->setFocus(w.events->firstFocus());
    w.texts.resize(controls.size());
    w.notes.resize(controls.size());
    // The callbacks hold the window's number and not a pointer to it, since windows_ may move its
    // elements when another window is added. They also hold this, so the program object must stay
    // in place.
    w.events->onNote([this, number](common::ControlId id) { noteChanged(number, id); });
    w.model->setListener(
        [this, number](common::ControlId id, common::FormModel::Change change) { changed(number, id, change); });
    windows_.push_back(std::move(w));
    return number;
}

int PageProgram::addWindow(const char* name, const common::WindowRow& window,
                           std::span<const common::ControlRow> controls,
                           std::span<const common::AccessibleRow> accessible) {
    return makeWindow(name, window, controls, accessible);
}

// The control must be of kind Surface; other kinds have -1 in surfaceOf and no surface to give.
// The id counts within its own window, not across the page.
PageSurface& PageProgram::surface(int window, common::ControlId id) {
    const Window& w = windows_[static_cast<size_t>(window)];
    return *surfaces_[static_cast<size_t>(w.surfaceOf[static_cast<size_t>(id.index)])];
}

// Writes the state as it stands at the call: texts, visibility, fills and selections come from the
// models, the rest from the tables. The first window's fields stand at the top level without a
// base, which is 0 for it. Its width and height are the table's own units; layout gives pixels.
std::string PageProgram::describe() const {
    const Window& main = windows_[0];
    std::string out = "{\"program\":";
    quote(out, info_.name);
    out += ",\"title\":";
    quote(out, info_.title);
    out += ",\"window\":{\"caption\":";
    quote(out, main.row.caption);
    out += ",\"back\":";
    color(out, main.row.back);
    out += ",\"width\":" + std::to_string(main.row.width) + ",\"height\":" + std::to_string(main.row.height);
    out += "},\"controls\":[";
    describeControls(out, main);
    out += "],\"focus\":" + std::to_string(main.model->focus().index);
    // The windows beside the first, each with its controls.
    out += ",\"windows\":[";
    for (size_t k = 1; k < windows_.size(); ++k) {
        const Window& w = windows_[k];
        if (k > 1) out += ',';
        out += "{\"name\":";
        quote(out, w.name);
        out += ",\"caption\":";
        quote(out, w.row.caption);
        out += ",\"back\":";
        color(out, w.row.back);
        out += ",\"base\":" + std::to_string(w.base) + ",\"shown\":" + (w.shown ? "true" : "false") + ",\"controls\":[";
        describeControls(out, w);
        out += "]}";
    }
    return out + "]}";
}

// Writes the controls as comma-separated objects without the brackets, which describe adds. They
// stand in table order, so the page finds a control's number as the window's base plus its place
// here.
void PageProgram::describeControls(std::string& out, const Window& w) const {
    const std::span<const common::ControlRow> controls_ = w.controls;
    const std::span<const common::AccessibleRow> accessible_ = w.accessible;
    const common::FormModel& model_ = *w.model;
    for (size_t i = 0; i < controls_.size(); ++i) {
        const common::ControlRow& c = controls_[i];
        const common::ControlId id{static_cast<int>(i)};
        if (i) out += ',';
        out += "{\"name\":";
        quote(out, c.name);
        out += ",\"kind\":\"";
        out += kindName(c.kind);
        out += "\",\"text\":";
        quote(out, model_.text(id));
        // The place in the tab order, 1 for the first; -1 for none.
        const int tab = common::tabPosition(w.events->tabOrder(), id);
        out += ",\"tab\":" + std::to_string(tab > 0 ? tab : -1);
        out += ",\"back\":";
        color(out, c.back);
        out += ",\"fore\":";
        color(out, c.fore);
        out += ",\"bold\":";
        out += (c.flags & (common::Bold | common::LargeBold)) ? "true" : "false";
        out += ",\"large\":";
        out += (c.flags & common::LargeBold) ? "true" : "false";
        out += ",\"visible\":";
        out += model_.visible(id) ? "true" : "false";
        out += ",\"align\":\"";
        // Centered wins when a row carries both alignment flags, and a row with neither is set
        // left.
        out += (c.flags & common::Centered) ? "center" : (c.flags & common::Right) ? "right" : "left";
        out += "\",\"wrap\":";
        out += (c.flags & common::Wrap) ? "true" : "false";
        out += ",\"framed\":";
        out += (c.flags & common::Framed) ? "true" : "false";
        out += ",\"fill\":";
        color(out, model_.fill(id));
        // What a touch keyboard offers for a field, and whether a note may stand beside it.
        if (const char* mode = common::inputModeOf(c)) {
            out += std::string(",\"inputmode\":\"") + mode + "\",\"enterkeyhint\":\"" +
                   common::enterKeyHintOf(c, w.events->hasDefaultButton()) +
                   "\",\"noted\":" + (common::fieldEntry(c) == common::FieldEntry::Number ? "true" : "false");
        }
        out += ",\"surface\":" + std::to_string(w.surfaceOf[i]);
        // Spoken names are matched to controls by name, and the first matching row counts. Its
        // name is used even when the control has a caption; a control with neither gets an empty
        // label.
        const auto spoken = std::find_if(accessible_.begin(), accessible_.end(), [&](const common::AccessibleRow& a) {
            return std::string_view(a.control) == c.name;
        });
        // Without a row of its own, a caption is its control's name, as the toolkit names it.
        const bool captioned = c.kind == common::Kind::Label || c.kind == common::Kind::Button;
        out += ",\"label\":";
        quote(out, spoken != accessible_.end() ? simplified(spoken->name)
                   : captioned                 ? simplified(c.text ? c.text : "")
                                               : std::string());
        out += ",\"description\":";
        // A missing description is written as null and not as an empty string, so the page can
        // tell the two apart.
        if (spoken != accessible_.end() && spoken->description) quote(out, spoken->description);
        else out += "null";
        out += ",\"entries\":[";
        const auto& entries = model_.entries(id);
        for (size_t k = 0; k < entries.size(); ++k) {
            if (k) out += ',';
            quote(out, entries[k]);
        }
        out += "],\"selected\":" + std::to_string(model_.selected(id)) + "}";
    }
}

// Gives only the fields, without the outer braces, so that layout can put more fields into the
// same object for the first window. Each rectangle is left, top, width, height, in table order.
std::string PageProgram::rects(const Window& w, int percent) const {
    std::string out = "\"width\":" + std::to_string(common::zoomedPixels(w.row.width, percent)) +
                      ",\"height\":" + std::to_string(common::zoomedPixels(w.row.height, percent)) + ",\"rects\":[";
    for (size_t i = 0; i < w.controls.size(); ++i) {
        const common::ControlRow& c = w.controls[i];
        const common::PixelBox b = common::zoomedBox(c.left, c.top, c.width, c.height, percent);
        if (i) out += ',';
        out += "[" + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.width) + "," +
               std::to_string(b.height) + "]";
    }
    return out + "]";
}

// The fonts, frame and list row are written once, for all windows. framePixels takes a scale, so
// 150 percent goes in as 1.5, while the other helpers take the percent itself.
std::string PageProgram::layout(int percent) const {
    std::string out = "{" + rects(windows_[0], percent) +
                      ",\"font\":" + std::to_string(common::controlFontPixels(0, percent)) +
                      ",\"largeFont\":" + std::to_string(common::controlFontPixels(common::LargeBold, percent)) +
                      ",\"frame\":" + std::to_string(common::framePixels(percent / 100.0)) +
                      ",\"listRow\":" + std::to_string(common::listRowPixels(percent)) + ",\"windows\":[";
    for (size_t k = 1; k < windows_.size(); ++k) out += (k > 1 ? ",{" : "{") + rects(windows_[k], percent) + "}";
    return out + "]}";
}

std::vector<std::pair<std::string, std::string>> fragmentPairs(std::string_view fragment) {
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    auto decoded = [&](std::string_view t) {
        std::string out;
        for (size_t i = 0; i < t.size(); ++i) {
            // A percent sign counts only with two hex digits after it: "%41" becomes "A", while
            // "%4" and "%zz" stay as written. Digits of either case are read.
            if (t[i] == '%' && i + 2 < t.size() && hex(t[i + 1]) >= 0 && hex(t[i + 2]) >= 0) {
                out += static_cast<char>(hex(t[i + 1]) * 16 + hex(t[i + 2]));
                i += 2;
            } else {
                out += t[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    while (!fragment.empty()) {
        // Without another '&' find gives npos, which is held to the text's length, so the last
        // pair runs to the end.
        const size_t end = std::min(fragment.find('&'), fragment.size());
        const std::string_view pair = fragment.substr(0, end);
        if (!pair.empty()) {
            // The pair is split before it is decoded, so an escaped "%3D" or "%26" stays part of
            // its key or value. Only the first '=' splits: "a=1=2" gives "a" and "1=2". Empty
            // pairs, as in "a=1&&b=2", are skipped.
            const size_t eq = pair.find('=');
            if (eq == std::string_view::npos) pairs.emplace_back(decoded(pair), std::string());
            else pairs.emplace_back(decoded(pair.substr(0, eq)), decoded(pair.substr(eq + 1)));
        }
        // Steps over the separator too, but not past the end, where there is none; this is what
        // ends the loop.
        fragment.remove_prefix(std::min(end + 1, fragment.size()));
    }
    return pairs;
}

// Unlike the fragment's pairs, nothing is decoded here, and a line without '=' is dropped. The
// value is all that follows the first '=', so it may hold more of them, but a newline ends it.
// Repeated keys are all kept, in their order.
Settings settingLines(std::string_view lines) {
    Settings out;
    while (!lines.empty()) {
        const size_t end = std::min(lines.find('\n'), lines.size());
        const std::string_view line = lines.substr(0, end);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos) out.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    return out;
}

#ifndef RFL_VERSION
#error "RFL_VERSION names the project's version"
#endif

std::string PageProgram::about() const {
    return common::aboutHtml(info_.title, RFL_VERSION, info_.summary, windows_[0].row.caption);
}

}  // namespace web
