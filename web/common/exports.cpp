// The module's exported functions: the page calls these, and nothing else,
// to describe the window, forward what the user did and show the drawings.
#include "export.h"
#include "page.h"

#include "midend/hit_map.h"
#include "midend/page_zoom.h"
#include "drawing/svg_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<web::PageProgram> program;
std::string result;         // the text the last call gave back
std::vector<char> scratch;  // text the page hands over

const char* give(std::string text) {
    result = std::move(text);
    return result.c_str();
}

// The form model of a control by the page's number, and its id there.
const common::FormModel* of(int control, common::ControlId& id) {
    return program ? program->modelOf(control, &id) : nullptr;
}

}  // namespace

web::PageProgram* web::runningProgram() { return program.get(); }
const char* web::giveResult(std::string text) { return give(std::move(text)); }

// Makes the program: its window's model, surfaces and handlers.
RFL_EXPORT(rfl_init) void rfl_init() {
    if (!program) program = web::makeProgram();
}
// The length of the text the last call gave back, bytes.
RFL_EXPORT(rfl_result_length) int rfl_result_length() { return static_cast<int>(result.size()); }
// Room for size bytes of text from the page.
RFL_EXPORT(rfl_scratch) char* rfl_scratch(int size) {
    scratch.assign(static_cast<size_t>(size > 0 ? size : 1), 0);
    return scratch.data();
}

// --- the window ------------------------------------------------------------------------
RFL_EXPORT(rfl_describe) const char* rfl_describe() { return give(program->describe()); }
RFL_EXPORT(rfl_layout) const char* rfl_layout(int percent) { return give(program->layout(percent)); }
RFL_EXPORT(rfl_about) const char* rfl_about() { return give(program->about()); }

// --- the form model, read back after each call -------------------------------------------
RFL_EXPORT(rfl_text) const char* rfl_text(int control) {
    common::ControlId id;
    const common::FormModel* m = of(control, id);
    return give(m ? m->text(id) : std::string());
}
RFL_EXPORT(rfl_enabled) int rfl_enabled(int control) {
    common::ControlId id;
    const common::FormModel* m = of(control, id);
    return m && m->enabled(id);
}
RFL_EXPORT(rfl_visible) int rfl_visible(int control) {
    common::ControlId id;
    const common::FormModel* m = of(control, id);
    return m && m->visible(id);
}
RFL_EXPORT(rfl_selected) int rfl_selected(int control) {
    common::ControlId id;
    const common::FormModel* m = of(control, id);
    return m ? m->selected(id) : -1;
}
RFL_EXPORT(rfl_fill) unsigned rfl_fill(int control) {
    common::ControlId id;
    const common::FormModel* m = of(control, id);
    return m ? m->fill(id) & 0xffffffu : 0;
}
RFL_EXPORT(rfl_focused) int rfl_focused() { return program->model().focus().index; }
// The entries of a list, one a line.
RFL_EXPORT(rfl_entries) const char* rfl_entries(int control) {
    std::string lines;
    common::ControlId id;
    if (const common::FormModel* m = of(control, id))
        for (const std::string& e : m->entries(id)) lines += e + "\n";
    return give(std::move(lines));
}

// --- what the user did -----------------------------------------------------------------
RFL_EXPORT(rfl_activate) void rfl_activate() { program->activate(); }
RFL_EXPORT(rfl_click) void rfl_click(int control) { program->click(control); }
RFL_EXPORT(rfl_focus) void rfl_focus(int control) { program->focus(control); }
// A field's text as edited, the first length bytes of the scratch room.
RFL_EXPORT(rfl_edited) void rfl_edited(int control, int length) {
    if (length < 0 || static_cast<size_t>(length) > scratch.size()) return;
    program->edited(control, std::string(scratch.data(), static_cast<size_t>(length)));
}
RFL_EXPORT(rfl_choose) void rfl_choose(int control, int entry) { program->choose(control, entry); }
// An animation frame; 1 while a run wants more.
RFL_EXPORT(rfl_frame) int rfl_frame(double nowMs) { return program->frame(nowMs) ? 1 : 0; }
// The page was hidden for pausedMs milliseconds.
RFL_EXPORT(rfl_paused) void rfl_paused(double pausedMs) { program->paused(pausedMs); }
RFL_EXPORT(rfl_busy) int rfl_busy() { return program->busy() ? 1 : 0; }
// The window closed: the program ends at once.
RFL_EXPORT(rfl_end) void rfl_end() {
    if (!program->ended()) program->End();
}
RFL_EXPORT(rfl_ended) int rfl_ended() { return program->ended() ? 1 : 0; }

// --- the drawings ----------------------------------------------------------------------
// Pushes what the last call drew.
// Pushes what the handlers drew; 1 when the program has requests for the page (rfl_requests).
RFL_EXPORT(rfl_push) int rfl_push() {
    program->pushAll();
    return program->hasRequests() ? 1 : 0;
}
RFL_EXPORT(rfl_surface_count) int rfl_surface_count() { return static_cast<int>(program->surfaces().size()); }
RFL_EXPORT(rfl_surface_width) int rfl_surface_width(int s) { return program->surfaces()[size_t(s)]->baseWidth(); }
RFL_EXPORT(rfl_surface_height) int rfl_surface_height(int s) { return program->surfaces()[size_t(s)]->baseHeight(); }
// Gives a surface its buffer of width x height device pixels at a device
// pixel ratio and a zoom factor (1 = 100 %): drawn again from its record.
RFL_EXPORT(rfl_place) void rfl_place(int s, int width, int height, double ratio, double zoom) {
    if (s < 0 || s >= rfl_surface_count()) return;
    program->surfaces()[size_t(s)]->place(width, height, ratio, zoom);
}
// A surface's drawing as SVG, at 100 %.
RFL_EXPORT(rfl_svg) const char* rfl_svg(int s) {
    if (s < 0 || s >= rfl_surface_count()) return give({});
    return give(web::svgOf(*program->surfaces()[size_t(s)]));
}

// --- the program's own menu entries and its requests ---------------------------------------
// The program's own entry of that action chosen in the window's menu (rfl_window_menu).
RFL_EXPORT(rfl_menu_choose) void rfl_menu_choose(int action) {
    if (!program->ended()) program->menuChosen(action);
}
// What the page keeps for the program ("key=value" lines, the first length
// bytes of the scratch room), taken before the start.
namespace {
std::string kept;
}
RFL_EXPORT(rfl_settings) void rfl_settings(int length) {
    if (length < 0 || static_cast<size_t>(length) > scratch.size()) return;
    kept.assign(scratch.data(), static_cast<size_t>(length));
}
// The page's start with the address's fragment (the scratch room's first length bytes).
RFL_EXPORT(rfl_start) void rfl_start(int length) {
    if (length < 0 || static_cast<size_t>(length) > scratch.size()) return;
    program->started(web::settingLines(kept), std::string_view(scratch.data(), static_cast<size_t>(length)));
}
// What the page is asked to do now, as a JSON array.
RFL_EXPORT(rfl_requests) const char* rfl_requests() { return give(program->takeRequests()); }
// The text typed to an ask request (the scratch room's first length bytes).
RFL_EXPORT(rfl_answer) void rfl_answer(int request, int length) {
    if (length < 0 || static_cast<size_t>(length) > scratch.size()) return;
    program->answer(request, std::string(scratch.data(), static_cast<size_t>(length)));
}
// Return (1) or Escape (2) at a control: 1 when its window took the key.
RFL_EXPORT(rfl_dialog_key) int rfl_dialog_key(int control, int key) { return program->dialogKey(control, key) ? 1 : 0; }
// Where Tab (backward: Shift+Tab) moves the focus from a control (-1: none,
// in the first window); -1 when no control takes it.
RFL_EXPORT(rfl_next_focus) int rfl_next_focus(int control, int backward) {
    return program->nextFocus(control, backward != 0);
}
// 1 when a press on the control gives it the focus.
RFL_EXPORT(rfl_can_focus) int rfl_can_focus(int control) { return program->canFocus(control) ? 1 : 0; }

// --- the zoom ------------------------------------------------------------------------------
// The zoom at which the first window, with a frame of frameWidth x
// frameHeight CSS pixels around it, fits an area of width x height: the
// largest step, or below 100 % the largest whole percent that fits.
RFL_EXPORT(rfl_fitting_zoom) int rfl_fitting_zoom(int frameWidth, int frameHeight, int width, int height) {
    return program->fittingZoom(frameWidth, frameHeight, width, height);
}
// The zoom wanted at the start (0: fit) on a touch-first screen or not, from
// the text the browser kept (the scratch room's first length bytes; length
// below 0: nothing kept).
RFL_EXPORT(rfl_wanted_zoom) int rfl_wanted_zoom(int touchFirst, int length) {
    if (length < 0) return common::wantedZoom(std::nullopt, touchFirst != 0);
    if (static_cast<size_t>(length) > scratch.size()) return common::wantedZoom("", touchFirst != 0);
    return common::wantedZoom(std::string_view(scratch.data(), static_cast<size_t>(length)), touchFirst != 0);
}
// The text the browser keeps for a zoom the student chose (0: fit); "" for none.
RFL_EXPORT(rfl_kept_zoom) const char* rfl_kept_zoom(int wanted) { return give(common::keptPageZoom(wanted)); }
// The zoom shown for a wanted zoom (0: fit) when fit is the fitting zoom now.
RFL_EXPORT(rfl_page_zoom) int rfl_page_zoom(int wanted, int fit) { return common::pageZoom(wanted, fit); }
// 1 when the first window would show larger with the area turned sideways.
RFL_EXPORT(rfl_larger_turned) int rfl_larger_turned(int frameWidth, int frameHeight, int width, int height) {
    return program->largerTurned(frameWidth, frameHeight, width, height) ? 1 : 0;
}

// --- touch ---------------------------------------------------------------------------------
// The control a tap at (x, y) hits, CSS pixels of a window's client area
// (0: the first window) at a zoom; -1 for none.
RFL_EXPORT(rfl_hit) int rfl_hit(int window, double x, double y, int percent) {
    return program->hitAt(window, x, y, percent);
}
// 1 when a finger that moved by (dx, dy) CSS pixels made a tap.
RFL_EXPORT(rfl_is_tap) int rfl_is_tap(double dx, double dy) { return common::isTap(dx, dy) ? 1 : 0; }

// --- the fields ------------------------------------------------------------------------------
// Where Enter in a field moves the focus (-1: nowhere, Enter has another meaning there).
RFL_EXPORT(rfl_enter_moves) int rfl_enter_moves(int control) { return program->enterMoves(control); }
// A field's note with its place at a zoom, JSON; "" when none stands.
RFL_EXPORT(rfl_note) const char* rfl_note(int control, int percent) { return give(program->note(control, percent)); }
