#include "input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace common {
namespace {

// Events a user makes with mouse, keyboard or wheel. At the native window the
// pointer's crossings are input too; at a widget they are made by the toolkit
// (a widget shown under the mouse) and pass. Touch and pen events pass: the
// window's widgets take none, and the toolkit turns each into mouse events,
// which are held.
bool isUserInput(QEvent::Type type, bool atNativeWindow) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        return atNativeWindow;
    default:
        return false;
    }
}

// A mouse event made again, with the two marks the toolkit gives some of its
// own: where it came from (the system turning a touch into a click, say) and
// whether a press is the second of a double click, which the native window
// takes as the start of a press while the widgets get the double click after it.
class RemadeMouseEvent : public QMouseEvent {
public:
    // The values of a mouse event, kept rather than the event itself: a copy
    // of it would share its point with the pointing device, which the next
    // mouse event changes.
    struct Values {
        QEvent::Type type;
        QPointF position, scenePosition, globalPosition;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        const QPointingDevice* device;
        quint64 timestamp;
        Qt::MouseEventSource source;
        bool doubleClick;
    };
    static Values valuesOf(const QMouseEvent& m) {
        return {m.type(),      m.position(), m.scenePosition(), m.globalPosition(),
                m.button(),    m.buttons(),  m.modifiers(),     m.pointingDevice(),
                m.timestamp(), m.source(),   m.flags().testFlag(Qt::MouseEventCreatedDoubleClick)};
    }
    explicit RemadeMouseEvent(const Values& v)
        : QMouseEvent(v.type, v.position, v.scenePosition, v.globalPosition, v.button, v.buttons, v.modifiers,
                      v.device) {
        setTimestamp(v.timestamp);
        m_source = v.source;
        m_doubleClick = v.doubleClick;
    }
};

// Makes the event again when it is handed back. Pointer events are made anew
// from their values, for the reason RemadeMouseEvent gives. Key, shortcut,
// menu and input method events carry values only and are copied.
std::function<std::unique_ptr<QEvent>()> remake(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const RemadeMouseEvent::Values values = RemadeMouseEvent::valuesOf(*static_cast<const QMouseEvent*>(e));
        return [values]() -> std::unique_ptr<QEvent> { return std::make_unique<RemadeMouseEvent>(values); };
    }
    case QEvent::Wheel: {
        const auto* w = static_cast<const QWheelEvent*>(e);
        return [pos = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(), angle = w->angleDelta(),
                buttons = w->buttons(), mods = w->modifiers(), phase = w->phase(), inverted = w->inverted(),
                device = w->pointingDevice(), time = w->timestamp()]() -> std::unique_ptr<QEvent> {
            auto ev = std::make_unique<QWheelEvent>(pos, global, pixels, angle, buttons, mods, phase, inverted,
                                                    Qt::MouseEventNotSynthesized, device);
            ev->setTimestamp(time);
            return ev;
        };
    }
    case QEvent::Enter: {
        const auto* en = static_cast<const QEnterEvent*>(e);
        return [pos = en->position(), scene = en->scenePosition(), global = en->globalPosition(),
                device = en->pointingDevice()]() -> std::unique_ptr<QEvent> {
            return std::make_unique<QEnterEvent>(pos, scene, global, device);
        };
    }
    default: {
        std::shared_ptr<QEvent> copy(e->clone());
        return [copy]() -> std::unique_ptr<QEvent> { return std::unique_ptr<QEvent>(copy->clone()); };
    }
    }
}

// One held event and where it goes back to.
struct Held {
    QPointer<QObject> target;  // the native window or the widget it came to, or the shortcut
    QPointer<QWidget> window;  // the top-level widget it belongs to
    QEvent::Type type;
    std::function<std::unique_ptr<QEvent>()> make;
};

// The one application-wide filter; installed only while some window is held.
class Holder : public QObject {
public:
    static Holder& instance() {
        static QPointer<Holder> holder;
        if (!holder) holder = new Holder(qApp);  // goes with the application
        return *holder;
    }

    void begin(QWidget* window) {
        if (holds_.empty()) qApp->installEventFilter(this);
        holds_.emplace_back(window);
    }

    // Ends one hold of window (which may be gone by now).
    void end(const QWidget* window) {
        auto it = std::find_if(holds_.begin(), holds_.end(), [window](const auto& w) { return w == window; });
        if (it == holds_.end()) it = std::find_if(holds_.begin(), holds_.end(), [](const auto& w) { return !w; });
        if (it != holds_.end()) holds_.erase(it);
        if (holds_.empty()) qApp->removeEventFilter(this);
        // A handler run by a handed-back event held input itself: the loop
        // below, further down the stack, hands that back after the rest.
        if (replaying_) return;
        replaying_ = true;
        while (!queue_.empty() && !isHeld(queue_.front().window)) {
            Held h = std::move(queue_.front());
            queue_.pop_front();
            // A closed window's input is dropped: the program is ending.
            if (!h.window || !h.window->isVisible() || !h.target) continue;
            QObject* target = h.target;
            // Text from an input method goes where the focus is now, as on arrival.
            if (h.type == QEvent::InputMethod) {
                QWidget* focus = QApplication::focusWidget();
                if (focus && focus->window() == h.window) target = focus;
            }
            const std::unique_ptr<QEvent> event = h.make();
            QCoreApplication::sendEvent(target, event.get());
        }
        replaying_ = false;
    }

    int count() const { return static_cast<int>(queue_.size()); }

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::Shortcut) return holdShortcut(target, e);
        const bool native = target->isWindowType();
        if (!isUserInput(e->type(), native)) return false;
        QWidget* window = heldWindowOf(target, native);
        if (!window) return false;
        // Taken: no parent widget sees it now.
        e->accept();
        queue_.push_back({target, window, e->type(), remake(e)});
        return true;
    }

private:
    using QObject::QObject;

    // A key typed into a held window that is one of its shortcuts. The key is
    // matched as it arrives, while the toolkit still has the keyboard's own
    // codes of it: Ctrl and + is typed as Ctrl+Shift+=, and only those codes
    // tell that its Shift went into the +. A key handed back later carries its
    // key and modifiers only, and Ctrl+Shift++ matches no Ctrl++. So the
    // shortcut's own event is held in the key's place, and its action runs
    // when it comes back; the key itself is then used up, as on arrival.
    // A shortcut of the program typed into another window (Ctrl+Q in the help)
    // runs at once, as it always does.
    bool holdShortcut(QObject* owner, QEvent* e) {
        QWidget* window = nullptr;
        for (QWidget* w : holds_)
            if (w && w->windowHandle() && w->windowHandle() == QGuiApplication::focusWindow()) window = w;
        if (!window) return false;
        e->accept();
        queue_.push_back({owner, window, e->type(), remake(e)});
        return true;
    }

    bool isHeld(const QPointer<QWidget>& window) const {
        return window && std::find(holds_.begin(), holds_.end(), window) != holds_.end();
    }

    QWidget* heldWindowOf(QObject* target, bool native) const {
        for (QWidget* w : holds_) {
            if (!w) continue;
            if (native ? w->windowHandle() == target
                       : target->isWidgetType() && static_cast<QWidget*>(target)->window() == w)
                return w;
        }
        return nullptr;
    }

    std::vector<QPointer<QWidget>> holds_;  // held windows, once per hold
    std::deque<Held> queue_;       // in the order of arrival
    bool replaying_ = false;
};

}  // namespace

InputHold::InputHold(QWidget* w) : window_(w ? w->window() : nullptr) {
    if (w) Holder::instance().begin(w->window());
}

InputHold::~InputHold() {
    if (window_) Holder::instance().end(window_);
}

int InputHold::heldCount() { return Holder::instance().count(); }

}  // namespace common
