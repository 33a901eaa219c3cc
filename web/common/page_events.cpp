// The page's event router: what the page's script forwards (a click, a move
// of the focus, a text typed, a list's choice, a dialog's key, Tab) goes to
// the core's events of the window the control lies in, numbered as the page
// numbers its controls; the order and the guards are the core's.
#include "page.h"

namespace web {

PageProgram::Window* PageProgram::windowOf(int control, common::ControlId* local) {
    for (Window& w : windows_)
        if (control >= w.base && control < w.base + static_cast<int>(w.controls.size())) {
            *local = common::ControlId{control - w.base};
            return &w;
        }
    return nullptr;
}

const common::FormModel* PageProgram::modelOf(int control, common::ControlId* local) const {
    const Window* w = const_cast<PageProgram*>(this)->windowOf(control, local);
    return w ? w->model.get() : nullptr;
}

void PageProgram::setDialogKeys(int window, common::ControlId ok, common::ControlId cancel) {
    windows_[static_cast<size_t>(window)].events->setDialogKeys(ok, cancel);
}

bool PageProgram::dialogKey(int control, int key) {
    common::ControlId id;
    Window* w = ended_ ? nullptr : windowOf(control, &id);
    if (!w || (key != 1 && key != 2)) return false;
    return w->events->key(key == 1 ? common::FormEvents::Key::Return : common::FormEvents::Key::Escape);
}

int PageProgram::nextFocus(int control, bool backward) {
    common::ControlId id;
    Window* w = control < 0 ? &windows_[0] : windowOf(control, &id);
    if (!w) return -1;
    const common::ControlId next = w->events->nextFocus(id, backward);
    return next.index < 0 ? -1 : w->base + next.index;
}

bool PageProgram::canFocus(int control) {
    common::ControlId id;
    Window* w = windowOf(control, &id);
    return w && w->events->canFocus(id);
}

int PageProgram::fittingZoom(int frameWidth, int frameHeight, int width, int height) const {
    const common::WindowRow& row = windows_[0].row;
    return common::fittingZoom(row.width, row.height, {frameWidth, frameHeight}, {width, height});
}

void PageProgram::onClick(int window, common::ControlId id, std::function<void()> handler) {
    windows_[static_cast<size_t>(window)].events->onClick(id, std::move(handler));
}

void PageProgram::onLostFocus(int window, common::ControlId id, std::function<void()> handler) {
    windows_[static_cast<size_t>(window)].events->onLostFocus(id, std::move(handler));
}

void PageProgram::click(int control) {
    common::ControlId id;
    if (Window* w = ended_ ? nullptr : windowOf(control, &id)) w->events->click(id);
}

void PageProgram::focus(int control) {
    common::ControlId id;
    if (Window* w = ended_ ? nullptr : windowOf(control, &id)) w->events->focusTo(id);
}

void PageProgram::edited(int control, std::string text) {
    common::ControlId id;
    Window* w = ended_ ? nullptr : windowOf(control, &id);
    if (!w) return;
    // What the page shows now, whether the model takes it or not.
    Shown& shown = w->texts[static_cast<size_t>(id.index)];
    shown.known = true;
    shown.text = text;
    w->events->edited(id, std::move(text));
}

void PageProgram::choose(int control, int entry) {
    common::ControlId id;
    if (Window* w = ended_ ? nullptr : windowOf(control, &id)) w->events->chosen(id, entry);
}

void PageProgram::End() {
    ended_ = true;
    for (Window& w : windows_) w.events->end();
    js::ended();
}

}  // namespace web
