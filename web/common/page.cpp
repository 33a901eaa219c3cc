#include "page.h"

#include "about.h"
#include "svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace web {
namespace {

// Twips (1/1440 inch) per CSS pixel at 100 %.
constexpr int kTwipsPerPixel = 15;

const char* kindName(common::Kind k) {
    switch (k) {
    case common::Kind::Label: return "label";
    case common::Kind::TextField: return "field";
    case common::Kind::Button: return "button";
    case common::Kind::List: return "list";
    case common::Kind::Lamp: return "lamp";
    case common::Kind::Surface: return "surface";
    }
    return "label";
}

// A JSON string of UTF-8 text.
void quote(std::string& out, std::string_view s) {
    out += '"';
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

// A color as CSS text, or null for the toolkit's own.
void color(std::string& out, common::Rgb c) {
    if (c == common::kDefaultColor) {
        out += "null";
        return;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "\"#%06x\"", c & 0xffffffu);
    out += hex;
}

// A spoken name without the layout blanks of its caption.
std::string simplified(std::string_view s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

int fontPixels(int pixels, int percent) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * percent / 100.0)));
}

}  // namespace

int zoomedPixels(int twips, int percent) {
    if (percent == 100) return twips / kTwipsPerPixel;
    return static_cast<int>(std::lround(static_cast<double>(twips) * percent / (kTwipsPerPixel * 100.0)));
}

// --- the painter ----------------------------------------------------------------------

common::PixelRect PagePainter::drawText(common::PixelBuffer& b, const common::TextOp& text, double x, double y,
                                        double scale) {
    int box[4] = {0, 0, -1, -1};
    const double size = std::lround(kFontPixels * scale);
    if (!js::drawText(b.pixels(), b.width(), b.height(), text.text.data(), static_cast<int>(text.text.size()), x, y,
                      text.bold ? 1 : 0, text.color, size, box))
        return {};
    return {box[0], box[1], box[2], box[3]};
}

double PagePainter::lineHeight(int, bool bold, double scale) {
    return js::lineHeight(bold ? 1 : 0, std::lround(kFontPixels * scale));
}

void PagePainter::drawScaledPicture(common::PixelBuffer& b, const common::RasterPicture& picture, double scale) {
    // Each device pixel takes the image pixel its center lies in.
    if (!picture.rows || !(scale > 0)) return;
    const int w = std::min(b.width(), static_cast<int>(std::ceil(picture.width * scale)));
    const int h = std::min(b.height(), static_cast<int>(std::ceil(picture.height * scale)));
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(picture.height - 1, static_cast<int>((y + 0.5) / scale));
        const std::uint32_t* src = picture.rows + sy * picture.stride;
        common::Pixel* dst = b.row(y);
        for (int x = 0; x < w; ++x) dst[x] = src[std::min(picture.width - 1, static_cast<int>((x + 0.5) / scale))];
    }
}

// --- the surfaces ----------------------------------------------------------------------

PageSurface::PageSurface(const common::ControlRow& row, int index)
    : index_(index), framed_((row.flags & common::Framed) != 0) {
    const int frame = framed_ ? 2 * kFramePixels : 0;
    baseWidth_ = std::max(1, row.width / kTwipsPerPixel - frame);
    baseHeight_ = std::max(1, row.height / kTwipsPerPixel - frame);
    width_ = baseWidth_, height_ = baseHeight_;
    setPainter(&painter_);
    // The browser paints a canvas only after the handler has returned to it:
    // a push while a handler draws would copy the pixels once more for no
    // picture on the screen, and the pacer's looks at the system clock cost
    // a call out of the module each. A clock that stands still pushes once,
    // when the page asks after each event.
    setPushClock([] { return std::int64_t{0}; });
    if (row.back != common::kDefaultColor) setBackground(row.back);
    if (row.fore != common::kDefaultColor) ForeColor = row.fore;
}

void PageSurface::place(int width, int height, double ratio, double zoom) {
    width_ = std::max(1, width), height_ = std::max(1, height), ratio_ = ratio;
    setZoom(zoom);
    if (!setDevice(width_, height_, ratio_)) showAll();
}

void PageSurface::ensureBuffer(bool) { setDevice(width_, height_, ratio_); }

void PageSurface::pushPending() {
    if (!posted_) return;
    posted_ = false;
    pushPosted();
}

void PageSurface::showDirty(const common::PixelRect& d) { show(d); }

void PageSurface::showAll() {
    const common::PixelBuffer& b = buffer();
    if (b.width() <= 0) return;
    show({0, 0, b.width() - 1, b.height() - 1});
}

void PageSurface::show(common::PixelRect r) {
    const common::PixelBuffer& b = buffer();
    r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
    r.right = std::min(r.right, b.width() - 1), r.bottom = std::min(r.bottom, b.height() - 1);
    if (r.empty()) return;
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    rgba_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The buffer's words are 0xAARRGGBB, in the little-endian memory the
    // bytes B, G, R, A; the canvas takes R, G, B, A: red and blue change
    // places. Two pixels at a time, as one 64-bit word.
    constexpr std::uint64_t kKeep = 0xff00ff00ff00ff00u, kLow = 0x000000ff000000ffu;
    std::uint32_t* out = rgba_.data();
    for (int y = r.top; y <= r.bottom; ++y) {
        const common::Pixel* in = b.pixels() + std::ptrdiff_t(y) * b.stride() + r.left;
        int x = 0;
        for (; x + 1 < w; x += 2) {
            std::uint64_t v;
            std::memcpy(&v, in + x, sizeof v);
            v = (v & kKeep) | ((v >> 16) & kLow) | ((v & kLow) << 16);
            std::memcpy(out + x, &v, sizeof v);
        }
        if (x < w) {
            const std::uint32_t v = in[x];
            out[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
        }
        out += w;
    }
    js::showPixels(index_, reinterpret_cast<const std::uint8_t*>(rgba_.data()), w, h, r.left, r.top);
}

// --- the program -----------------------------------------------------------------------

PageProgram::PageProgram(const common::ProgramInfo& info, const common::WindowRow& window,
                         std::span<const common::ControlRow> controls,
                         std::span<const common::AccessibleRow> accessible)
    : info_(info), window_(window), controls_(controls), accessible_(accessible),
      model_(controls), surfaceOf_(controls.size(), -1), clicks_(controls.size()), lostFocus_(controls.size()) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != common::Kind::Surface) continue;
        surfaceOf_[i] = static_cast<int>(surfaces_.size());
        surfaces_.push_back(std::make_unique<PageSurface>(controls[i], static_cast<int>(surfaces_.size())));
    }
    // The focus starts on the first control of the tab order.
    int first = -1;
    for (size_t i = 0; i < controls.size(); ++i)
        if (common::takesFocus(controls[i]) && (first < 0 || controls[i].tabIndex < controls[size_t(first)].tabIndex))
            first = static_cast<int>(i);
    if (first >= 0) model_.setFocus(common::ControlId{first});
    model_.setListener([this](common::ControlId id, common::FormModel::Change change) {
        if (!fromUser_) js::changed(id.index, static_cast<int>(change));
    });
}

PageSurface& PageProgram::surface(common::ControlId id) {
    return *surfaces_[static_cast<size_t>(surfaceOf_[static_cast<size_t>(id.index)])];
}

void PageProgram::onClick(common::ControlId id, std::function<void()> handler) {
    clicks_[static_cast<size_t>(id.index)] = std::move(handler);
}

void PageProgram::onLostFocus(common::ControlId id, std::function<void()> handler) {
    lostFocus_[static_cast<size_t>(id.index)] = std::move(handler);
}

void PageProgram::click(int control) {
    if (ended_ || control < 0 || control >= model_.size()) return;
    const common::ControlId id{control};
    if (!model_.enabled(id) || !model_.visible(id)) return;
    if (const auto& handler = clicks_[static_cast<size_t>(control)]) handler();
}

void PageProgram::focus(int control) {
    if (ended_ || control < 0 || control >= model_.size()) return;
    const common::ControlId before = model_.focus();
    if (before.index == control) return;
    fromUser_ = true;
    model_.setFocus(common::ControlId{control});
    fromUser_ = false;
    if (before.index >= 0)
        if (const auto& handler = lostFocus_[static_cast<size_t>(before.index)]) handler();
}

void PageProgram::edited(int control, std::string text) {
    if (ended_ || control < 0 || control >= model_.size()) return;
    fromUser_ = true;
    model_.setText(common::ControlId{control}, std::move(text));
    fromUser_ = false;
}

void PageProgram::choose(int control, int entry) {
    if (ended_ || control < 0 || control >= model_.size()) return;
    fromUser_ = true;
    model_.select(common::ControlId{control}, entry);
    fromUser_ = false;
}

void PageProgram::End() {
    ended_ = true;
    js::ended();
}

void PageProgram::pushAll() {
    for (auto& s : surfaces_) s->pushPending();
}

std::string PageProgram::describe() const {
    std::string out = "{\"program\":";
    quote(out, info_.name);
    out += ",\"title\":";
    quote(out, info_.title);
    out += ",\"window\":{\"caption\":";
    quote(out, window_.caption);
    out += ",\"back\":";
    color(out, window_.back);
    out += ",\"width\":" + std::to_string(window_.width) + ",\"height\":" + std::to_string(window_.height);
    out += "},\"controls\":[";
    // The focus order: the tab indexes of the controls that take the focus, in order.
    std::vector<size_t> order;
    for (size_t i = 0; i < controls_.size(); ++i)
        if (common::takesFocus(controls_[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return controls_[a].tabIndex < controls_[b].tabIndex; });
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
        const auto at = std::find(order.begin(), order.end(), i);
        out += ",\"tab\":" + std::to_string(at == order.end() ? -1 : int(at - order.begin()) + 1);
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
        out += (c.flags & common::Centered) ? "center" : (c.flags & common::Right) ? "right" : "left";
        out += "\",\"wrap\":";
        out += (c.flags & common::Wrap) ? "true" : "false";
        out += ",\"framed\":";
        out += (c.flags & common::Framed) ? "true" : "false";
        out += ",\"fill\":";
        color(out, model_.fill(id));
        out += ",\"surface\":" + std::to_string(surfaceOf_[i]);
        const auto spoken = std::find_if(accessible_.begin(), accessible_.end(),
                                         [&](const common::AccessibleRow& a) { return std::string_view(a.control) == c.name; });
        // Without a row of its own, a caption is its control's name, as the toolkit names it.
        const bool captioned = c.kind == common::Kind::Label || c.kind == common::Kind::Button;
        out += ",\"label\":";
        quote(out, spoken != accessible_.end() ? simplified(spoken->name)
                   : captioned                ? simplified(c.text ? c.text : "")
                                              : std::string());
        out += ",\"description\":";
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
    out += "],\"focus\":" + std::to_string(model_.focus().index) + "}";
    return out;
}

std::string PageProgram::layout(int percent) const {
    auto rect = [percent](int left, int top, int width, int height) {
        if (percent == 100)
            return "[" + std::to_string(left / kTwipsPerPixel) + "," + std::to_string(top / kTwipsPerPixel) + "," +
                   std::to_string(width / kTwipsPerPixel) + "," + std::to_string(height / kTwipsPerPixel) + "]";
        // The four edges zoomed, so that controls that touch or line up still do.
        const int l = zoomedPixels(left, percent), t = zoomedPixels(top, percent);
        const int r = zoomedPixels(left + width, percent), b = zoomedPixels(top + height, percent);
        return "[" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r - l) + "," +
               std::to_string(b - t) + "]";
    };
    std::string out = "{\"width\":" + std::to_string(zoomedPixels(window_.width, percent)) +
                      ",\"height\":" + std::to_string(zoomedPixels(window_.height, percent)) +
                      ",\"font\":" + std::to_string(fontPixels(kFontPixels, percent)) +
                      ",\"largeFont\":" + std::to_string(fontPixels(kLargeFontPixels, percent)) +
                      ",\"frame\":" + std::to_string(std::max(1, static_cast<int>(std::lround(kFramePixels * percent / 100.0)))) +
                      ",\"rects\":[";
    for (size_t i = 0; i < controls_.size(); ++i) {
        const common::ControlRow& c = controls_[i];
        if (i) out += ',';
        out += rect(c.left, c.top, c.width, c.height);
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
    shell.picture = [](const common::RasterPicture& p) {
        const auto& own = static_cast<const PagePicture&>(p);
        if (!own.svg.empty()) return own.svg;
        // An image without a drawing: its pixels as one rectangle a run of a row.
        std::string out;
        char buf[96];
        for (int y = 0; y < p.height && p.rows; ++y)
            for (int x = 0; x < p.width;) {
                const std::uint32_t c = p.rows[y * p.stride + x];
                int end = x + 1;
                while (end < p.width && p.rows[y * p.stride + end] == c) ++end;
                std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"/>\n", x, y,
                              end - x, c & 0xffffffu);
                out += buf;
                x = end;
            }
        return out;
    };
    return common::writeSvg(surface.record(), surface.baseWidth(), surface.baseHeight(), surface.background(), shell);
}

#ifndef RFL_VERSION
#error "RFL_VERSION names the project's version"
#endif

std::string PageProgram::about() const {
    return common::aboutHtml(info_.title, RFL_VERSION, info_.summary, window_.caption);
}

}  // namespace web
