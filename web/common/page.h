// The browser's shell over the core: the page's surfaces (the core's raster
// canvas on a pixel buffer in the module's memory, shown by the page's
// canvases), the painter whose text the page draws in the programs' font, and
// the program a page runs, with the events the page forwards to it.
//
// The page's script only places the controls this module describes, forwards
// clicks, focus moves, typing, list choices, keys and animation frames, and
// copies the changed pixels to its canvases; every rule of the program is
// here and in the core (the events' order and guards, the tab order and the
// zoomed layout in the core's mid-end).
#pragma once

#include "midend/controls.h"
#include "midend/form_model.h"
#include "midend/menu.h"
#include "midend/dialogs.h"
#include "midend/events.h"
#include "midend/pictures_model.h"
#include "midend/speech.h"
#include "midend/zoom_layout.h"
#include "midend/program_info.h"
#include "drawing/raster_canvas.h"
#include "drawing/raster_painter.h"
#include "midend/shell.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

// What the browser keeps for a program: key and value pairs, as stored.
using Settings = std::vector<std::pair<std::string, std::string>>;

// What the page's script does for the module (the "page" imports).
namespace js {
// A changed part of a surface's pixels is to be put on its canvas: the
// buffer (bufferWidth x bufferHeight pixels of the canvas's bytes R, G, B, A
// in rows without gaps) and its part of width x height from (left, top),
// device pixels of the drawing, put at the same place.
[[clang::import_module("page"), clang::import_name("showPixels")]] void showPixels(
    int surface, const std::uint8_t* rgba, int bufferWidth, int bufferHeight, int left, int top, int width, int height);
// The ink of a text in the programs' font at pixelSize and a color: its
// coverage bytes (0 none, 255 whole) in rows without gaps written to ink,
// and to box the ink's width and height (the text's extent and room for the
// glyphs' overhang) and the text's width and height, pixels; the ink's upper
// left corner is the text's. Returns the ink's bytes, or minus the bytes
// needed (nothing written) when capacity is too small for them.
[[clang::import_module("page"), clang::import_name("textInk")]] int textInk(const char* text, int length, int bold,
                                                                            std::uint32_t color, double pixelSize,
                                                                            std::uint8_t* ink, int capacity, int* box);
// The height of a line of the programs' font at pixelSize, pixels.
[[clang::import_module("page"), clang::import_name("lineHeight")]] double lineHeight(int bold, double pixelSize);
// A control's state changed in the form model (FormModel::Change as int).
[[clang::import_module("page"), clang::import_name("changed")]] void changed(int control, int change);
// The width of a text in the programs' font at pixelSize, pixels, and the
// font's ascent above its baseline.
[[clang::import_module("page"), clang::import_name("textWidth")]] double textWidth(const char* text, int length,
                                                                                   int bold, double pixelSize);
[[clang::import_module("page"), clang::import_name("ascent")]] double ascent(int bold, double pixelSize);
// The page's clock, milliseconds.
[[clang::import_module("page"), clang::import_name("now")]] double now();
// A field's note came, changed or went: the page asks for it (note).
[[clang::import_module("page"), clang::import_name("noted")]] void noted(int control);
// The program ended (Exit): the page says so.
[[clang::import_module("page"), clang::import_name("ended")]] void ended();
}  // namespace js

// The windows' font at 100 %: Liberation Sans at 11 pixels, the "-" buttons' 13.
using common::kFontPixels;
using common::kLargeFontPixels;

// A picture as the page's surfaces show it: its pixels at one image pixel per
// device pixel and, when it has one, its drawing at any other scale.
struct PagePicture : common::RasterPicture {
    std::vector<std::uint32_t> pixels;  // width * height words
};

// The shell's part of the raster: text by the page, pictures at other scales.
class PagePainter : public common::RasterPainter {
public:
    common::PixelRect drawText(common::PixelBuffer& b, const common::TextOp& text, double x, double y,
                               double scale) override;
    double lineHeight(int font, bool bold, double scale) override;
    // One font on every surface: the surfaces' rows ask for no other.
    int currentFont() override { return 0; }
    void drawScaledPicture(common::PixelBuffer& b, const common::RasterPicture& picture, double scale) override;

private:
    struct Ink {
        std::vector<std::uint8_t> cover;  // width x height coverage bytes
        int width = 0, height = 0;
        int textWidth = 0, textHeight = 0;
    };
    static const Ink& inkOf(const common::TextOp& text, int size);
    struct LineHeight {
        bool bold;
        int size;
        double height;
    };
    std::vector<LineHeight> lineHeights_;
};

// A drawing surface of the page: the core's raster canvas, its buffer at the
// size and device scale the page gives it, its changes copied to the page.
class PageSurface : public common::RasterCanvas {
public:
    // The surface of a control row, numbered `index` among the page's surfaces.
    PageSurface(const common::ControlRow& row, int index);
    // The drawing's inner size in CSS pixels at 100 %, without the frame.
    int baseWidth() const { return baseWidth_; }
    int baseHeight() const { return baseHeight_; }
    bool framed() const { return framed_; }
    // The device buffer the page asks for: width x height device pixels at a
    // device pixel ratio and a zoom; drawn again from the record on a change.
    void place(int width, int height, double ratio, double zoom);
    // Pushes what a handler drew, when a push was posted.
    void pushPending();
    // Sends the whole buffer to the page again.
    void showAll();

protected:
    void ensureBuffer(bool fully) override;
    void postPush() override { posted_ = true; }
    void showDirty(const common::PixelRect& dirty) override;
    void redrawn() override { showAll(); }

private:
    // Puts a part of the buffer on the canvas (clipped to the buffer).
    void show(common::PixelRect r);

    PagePainter painter_;
    int index_;
    int baseWidth_, baseHeight_;
    bool framed_;
    int width_, height_;  // device pixels asked for
    double ratio_ = 1;
    bool posted_ = false;
};

// The border of a framed surface, CSS pixels at 100 %.
using common::kFramePixels;

// One program as a page runs it: its window's table, form model, surfaces
// and handlers. A program's page file derives it and binds its handlers.
class PageProgram : public common::Shell {
public:
    PageProgram(const common::ProgramInfo& info, const common::WindowRow& window,
                std::span<const common::ControlRow> controls, std::span<const common::AccessibleRow> accessible);
    ~PageProgram() override = default;

    common::FormModel& model() { return *windows_[0].model; }
    PageSurface& surface(common::ControlId id) { return surface(0, id); }

    // --- windows beside the first --------------------------------------------------
    // A window of its own table, hidden until shown, its element's id name;
    // its controls are numbered for the page after those of the windows
    // before it. Gives the window's number (the first window is 0).
    int addWindow(const char* name, const common::WindowRow& window, std::span<const common::ControlRow> controls,
                  std::span<const common::AccessibleRow> accessible);
    common::FormModel& model(int window) { return *windows_[static_cast<size_t>(window)].model; }
    PageSurface& surface(int window, common::ControlId id);
    // A dialog's keys: Return presses ok, after the field being left has
    // done its LostFocus check as a move of the focus would; Escape presses cancel.
    void setDialogKeys(int window, common::ControlId ok, common::ControlId cancel);
    // Return (1) or Escape (2) at a control; true when its window took it.
    bool dialogKey(int control, int key);
    // The control Tab (Shift+Tab: backward) moves the focus to from a
    // control, round its window's tab order; from none (-1) in the first
    // window. -1 when no control can take the focus.
    int nextFocus(int control, bool backward);
    // True when a control takes the focus now (a press on it gives it the focus).
    bool canFocus(int control);
    // Where Enter in a field moves the focus on a touch keyboard, as Tab
    // would; -1 where Enter has another meaning (a dialog's OK) or none.
    int enterMoves(int control);
    // A field's note and its place at a zoom in percent, CSS pixels, as
    // JSON ({"text": one line, "lines": as shown, "box": [l, t, w, h]}); "" when none stands.
    std::string note(int control, int percent);
    // The zoom at which the first window with a frame of frameWidth x
    // frameHeight pixels around it fits an area of width x height pixels:
    // the largest step, or below 100 % the largest whole percent that fits.
    int fittingZoom(int frameWidth, int frameHeight, int width, int height) const;
    // The control a tap at (x, y) hits, pixels of a window's client area at a
    // zoom in percent: the core's hit map over the controls shown now; -1 for none.
    int hitAt(int window, double x, double y, int percent) const;
    // True when the first window with a frame of frameWidth x frameHeight
    // pixels around it would show larger with the area turned sideways.
    bool largerTurned(int frameWidth, int frameHeight, int width, int height) const;
    void showWindow(int window);
    void hideWindow(int window);
    // The form model of a control by the page's number, and its id there; null for none.
    const common::FormModel* modelOf(int control, common::ControlId* local) const;
    std::vector<std::unique_ptr<PageSurface>>& surfaces() { return surfaces_; }

    // --- what the page forwards (the event router, page_events.cpp) --------------
    // The window is on the screen (the desktop's Activate).
    virtual void activate() {}
    // A button's or the list's Click.
    void click(int control);
    // The focus moved to a control of the window: the field that had it runs
    // its LostFocus first, as on the desktop (a move out of the window or to a
    // menu is none and is not forwarded).
    void focus(int control);
    // The text of a field as the user's typing or pasting made it.
    void edited(int control, std::string text);
    // The list's selection by the user; a Click follows.
    void choose(int control, int entry);
    // An animation frame at the page's clock, milliseconds; true while a run
    // goes on and wants more frames.
    virtual bool frame(double nowMs) {
        (void)nowMs;
        return false;
    }
    // The page was hidden for pausedMs: a run goes on where it was.
    virtual void paused(double pausedMs) { (void)pausedMs; }
    // True while a run lasts: the page holds the window's input meanwhile.
    virtual bool busy() const { return false; }
    // The program ends at once.
    void End() override;
    bool ended() const { return ended_; }
    // Pushes the drawing of every surface a handler drew on.
    void pushAll();

    // --- the program's own menu entries and its requests to the page ----------------
    // The entries below the pictures in the window's menu, as they stand now.
    virtual std::vector<common::MenuItem> menuItems() const { return {}; }
    virtual void menuChosen(int action) { (void)action; }
    // The page's start: what the browser keeps for the program (key to value,
    // as the program stored them) and the address's fragment after '#'.
    virtual void started(const Settings& settings, std::string_view fragment) {
        (void)settings;
        (void)fragment;
    }
    // The window menu of a window (0 the program's) opened over the surface
    // target (-1 over none), at a zoom with the largest that fits, as the
    // core's model gives it, as JSON: the surface its picture entries mean
    // and the entries (page_menu.cpp).
    std::string windowMenu(int window, int target, int zoom, int fittingZoom) const;
    // The surface a window's picture entries and keys mean: its largest
    // visible one, -1 for none.
    int mainSurface(int window) const;
    // The name of a surface's picture files without the extension
    // ("vantrel-line"), and of a whole window's picture ("vantrel-window").
    std::string pictureFile(int surface) const;
    std::string windowPictureFile(int window) const;

    // What the page is asked to do after the call, as a JSON array; the
    // requests are gone once taken (the writer of the page's requests,
    // page_requests.cpp, with the protected requests below).
    std::string takeRequests();
    bool hasRequests() const { return !requests_.empty(); }
    // The answer typed to an ask request; an ask cancelled gets none.
    void answer(int request, const std::string& text);

    // The window, its controls and their state as JSON for the page.
    std::string describe() const;
    // Every control's place and font at a zoom in percent, CSS pixels, as JSON.
    std::string layout(int percent) const;
    // The About text, HTML.
    std::string about() const;
    const common::ProgramInfo& info() const { return info_; }

protected:
    // A message in a box of its own, with an OK button.
    void tell(const midend::Dialog& message);
    // A question with one line to type; answered runs with the text on OK.
    void ask(const midend::Dialog& question, std::function<void(const std::string&)> answered);
    // A value kept by the browser for the next start (localStorage).
    void store(std::string key, std::string value);
    // A file the browser offers for download.
    void offerFile(std::string name, std::string type, std::string content);
    // What a screen reader says a control of a window shows, from now on.
    void describeControl(int window, common::ControlId id, const std::string& text);
    // A window's readouts announced in the page's live region when a handler
    // changes them, and its drawings described by describe, from now on.
    void speak(int window, std::span<const common::SpokenReadout> readouts, common::Describer describe = {});
    // A drawing of a window offered for download as PNG.
    void savePicture(int window, common::ControlId id);
    // A drawing printed by the browser on A4, fitted to the page (SVG).
    void printDrawing(std::string svg, std::string label);
    // The browser goes to another page (an address relative to this one).
    void navigate(std::string address);
    // What a graded exercise has to tell a learning platform, a JSON object
    // the page's platform script takes (scorm.js).
    void graded(std::string json);
    // Another program's page opened beside this one (a new tab), this page
    // kept as it is: missing is said when that page is not beside this one,
    // refused (with a link to it) when the browser opens no tab.
    void openBeside(std::string address, const midend::Dialog& missing, const midend::Dialog& refused);
    // The mode the window is in, shown in the page's title (title), beside
    // the window (caption, empty for none) and kept in the address
    // (fragment, which starts it again).
    void showMode(std::string title, std::string caption, std::string fragment);

    void onClick(common::ControlId id, std::function<void()> handler) { onClick(0, id, std::move(handler)); }
    void onLostFocus(common::ControlId id, std::function<void()> handler) { onLostFocus(0, id, std::move(handler)); }
    void onClick(int window, common::ControlId id, std::function<void()> handler);
    void onLostFocus(int window, common::ControlId id, std::function<void()> handler);
    // Runs each handler of a program's table on its control's event, in a window (the first one's by default).
    template <class Logic, size_t N>
    void bindHandlers(Logic& logic, const common::HandlerRow<Logic> (&rows)[N]) {
        bindHandlers(0, logic, rows);
    }
    template <class Logic, size_t N>
    void bindHandlers(int window, Logic& logic, const common::HandlerRow<Logic> (&rows)[N]) {
        windows_[static_cast<size_t>(window)].events->bindHandlers(logic, rows);
    }

private:
    // The text the page shows in a control, once the module knows it.
    struct Shown {
        bool known = false;
        std::string text;
    };
    // One window: its table, form model and handlers.
    struct Window {
        std::string name;  // the element's id; the first window is #Form1
        common::WindowRow row;
        std::span<const common::ControlRow> controls;
        std::span<const common::AccessibleRow> accessible;
        std::unique_ptr<common::FormModel> model;
        std::unique_ptr<common::FormEvents> events;  // the user's events over the model
        int base = 0;                                // the page's number of its first control
        std::vector<int> surfaceOf;                  // per control: its surface, -1 for none
        bool shown = false;
        std::vector<Shown> texts;                // per control: what the page shows
        std::vector<common::NotePlace> notes;    // per control: where its note stands
        std::unique_ptr<common::Speech> speech;  // what a screen reader hears of it; none: nothing
    };
    // A field's note came, changed or went: its place is found and the page told.
    void noteChanged(int window, common::ControlId id);
    // The announcements and descriptions of every window that speaks, as requests to the page.
    void speakChanges();
    // A control's state changed in a window's model: the page is told, unless
    // the page itself reported it or already shows the text.
    void changed(int window, common::ControlId id, common::FormModel::Change change);
    // True when a control's new text is to be sent to the page, which is then taken to show it.
    bool showsAnew(Window& w, common::ControlId id);
    int makeWindow(std::string name, const common::WindowRow& window, std::span<const common::ControlRow> controls,
                   std::span<const common::AccessibleRow> accessible);
    // The window of a control by the page's number, and its id there; null for none.
    Window* windowOf(int control, common::ControlId* local);
    void describeControls(std::string& out, const Window& w) const;
    std::string rects(const Window& w, int percent) const;
    // A request to the page: a JSON object of these fields in their order,
    // each value already JSON.
    void request(std::initializer_list<std::pair<std::string_view, std::string>> fields);

    common::ProgramInfo info_;
    std::vector<Window> windows_;
    std::vector<std::unique_ptr<PageSurface>> surfaces_;  // of every window, in the tables' order
    bool ended_ = false;
    std::string requests_;                                                       // JSON objects, comma-separated
    std::vector<std::pair<int, std::function<void(const std::string&)>>> asks_;  // open questions
    int nextAsk_ = 1;
};

// The pairs of an address's fragment "a=1&b=2", each %XX read back as a
// byte ('+' stays a plus: an impedance is written "95+110j"); a pair
// without '=' has an empty value.
std::vector<std::pair<std::string, std::string>> fragmentPairs(std::string_view fragment);
// The kept settings as the page hands them: "key=value" lines.
Settings settingLines(std::string_view lines);

// The page's clock, milliseconds.
inline double pageClock() { return js::now(); }

// A surface's drawing as SVG at 100 %, from its record.
std::string svgOf(const PageSurface& surface);

// The program of this module: each program's page file defines it.
std::unique_ptr<PageProgram> makeProgram();
// A UTF-8 text as a JSON string.
std::string jsonText(std::string_view text);

// The program the module runs, null before rfl_init.
PageProgram* runningProgram();
// Gives the page a text as an exported function's result (its length by rfl_result_length).
const char* giveResult(std::string text);

}  // namespace web
