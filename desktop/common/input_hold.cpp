#include "input_hold.h"

#include "midend/input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <memory>

namespace common {
namespace {

using midend::Arrival;
using midend::During;
using midend::Input;
using midend::WindowId;

// The toolkit's event in the mid-end's words. Touch and pen events are none
// of the user's inputs there: the window's widgets take none, and the toolkit
// turns each into mouse events, which are.
Input inputOf(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
            return Input::Press;
        case QEvent::MouseButtonRelease:
            return Input::Release;
        case QEvent::MouseButtonDblClick:
            return Input::DoubleClick;
        case QEvent::MouseMove:
            return Input::Move;
        case QEvent::KeyPress:
            return Input::Key;
        case QEvent::KeyRelease:
            return Input::KeyRelease;
        case QEvent::Wheel:
            return Input::Wheel;
        case QEvent::ContextMenu:
            return Input::ContextMenu;
        case QEvent::InputMethod:
            return Input::Text;
        case QEvent::Enter:
            return Input::Enter;
        case QEvent::Leave:
            return Input::Leave;
        case QEvent::Close:
            return Input::Close;
        case QEvent::Shortcut:
            return Input::Shortcut;
        default:
            return Input::Other;
    }
}

WindowId idOf(const QObject* window) { return reinterpret_cast<WindowId>(window); }

// The top-level widget whose native window is native, if any.
QWidget* widgetOf(const QWindow* native) {
    if (!native) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == native) return w;
    return nullptr;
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
        return {m.type(),
                m.position(),
                m.scenePosition(),
                m.globalPosition(),
                m.button(),
                m.buttons(),
                m.modifiers(),
                m.pointingDevice(),
                m.timestamp(),
                m.source(),
                m.flags().testFlag(Qt::MouseEventCreatedDoubleClick)};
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
            return
                [pos = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(), angle = w->angleDelta(),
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

// What the desktop keeps beside a held input to hand it back.
struct Replay {
    QPointer<QObject> target;  // the native window or the widget it came to, or the shortcut
    std::function<std::unique_ptr<QEvent>()> make;
};

// The one application-wide filter; installed only while some window is held.
// Which input waits and the queue's order are the mid-end's; this only
// translates the toolkit's events and sends them again.
class Holder : public QObject {
public:
    static Holder& instance() {
        static QPointer<Holder> holder;
        if (!holder) holder = new Holder(qApp);  // goes with the application
        return *holder;
    }

    void begin(QWidget* window) {
        if (!hold_.holding()) qApp->installEventFilter(this);
        hold_.begin(idOf(window));
        // A window that goes takes its holds and its held input with it.
        connect(window, &QObject::destroyed, this, &Holder::gone, Qt::UniqueConnection);
    }

    // Ends one hold of window (which may be gone by now).
    void end(const QWidget* window) {
        hold_.end(idOf(window));
        if (!hold_.holding()) qApp->removeEventFilter(this);
        // A closed window's input is dropped: the program is ending.
        const auto open = [](WindowId id) {
            const QWidget* w = windowById(id);
            return w && w->isVisible();
        };
        hold_.handBack(open, [](const midend::InputHold<Replay>::Entry& h) {
            if (!h.extra.target) return;
            QObject* target = h.extra.target;
            // Text from an input method goes where the focus is now, as on arrival.
            if (h.input.input == Input::Text) {
                QWidget* focus = QApplication::focusWidget();
                if (focus && idOf(focus->window()) == h.window) target = focus;
            }
            const std::unique_ptr<QEvent> event = h.extra.make();
            QCoreApplication::sendEvent(target, event.get());
        });
    }

    int count() const { return static_cast<int>(hold_.size()); }

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        const bool native = target->isWindowType();
        const Arrival at = native ? Arrival::AtWindow : Arrival::AtControl;
        const Input input = inputOf(e->type());
        if (midend::duringRun(input, at) != During::Held) return false;
        QWidget* window = input == Input::Shortcut ? shortcutWindow() : windowOf(target, native);
        if (!window || !hold_.holds(idOf(window))) return false;
        // Taken: no parent widget sees it now.
        e->accept();
        midend::HeldInput held;
        held.input = input;
        hold_.arrive(idOf(window), at, std::move(held), Replay{target, remake(e)});
        return true;
    }

private:
    using QObject::QObject;

    // The window a shortcut was typed into: the one with the keyboard's focus.
    // The key is matched as it arrives, while the toolkit still has the
    // keyboard's own codes of it: Ctrl and + is typed as Ctrl+Shift+=, and
    // only those codes tell that its Shift went into the +. A key handed back
    // later carries its key and modifiers only, and Ctrl+Shift++ matches no
    // Ctrl++. So the shortcut's own event is held in the key's place, and its
    // action runs when it comes back; the key itself is then used up, as on
    // arrival. A shortcut of the program typed into another window (Ctrl+Q in
    // the help) runs at once, as it always does.
    static QWidget* shortcutWindow() { return widgetOf(QGuiApplication::focusWindow()); }

    static QWidget* windowOf(QObject* target, bool native) {
        if (native) return widgetOf(static_cast<QWindow*>(target));
        return target->isWidgetType() ? static_cast<QWidget*>(target)->window() : nullptr;
    }

    static QWidget* windowById(WindowId id) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (idOf(w) == id) return w;
        return nullptr;
    }

    void gone(QObject* window) {
        hold_.gone(idOf(window));
        if (!hold_.holding()) qApp->removeEventFilter(this);
    }

    midend::InputHold<Replay> hold_;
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
