// The input hold Travel's animation uses: what it holds, what passes, and how
// the held input comes back. Plain windows with a field or two.
#include "input_hold.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown window with two fields.
struct FieldsWindow {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    FieldsWindow() {
        window.resize(200, 80);
        first->setGeometry(10, 10, 180, 24);
        second->setGeometry(10, 44, 180, 24);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

void postKey(QWidget* to, char c) {
    const QString text(QChar::fromLatin1(c));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, text));
}

// Keys posted to a field during the hold reach it when the hold ends, in order.
TEST(InputHold, PostedKeysComeBackInOrderToTheirField) {
    FieldsWindow w;
    {
        const common::InputHold hold(&w.window);
        for (char c : {'a', 'b', 'c'}) postKey(w.first, c);
        postKey(w.second, 'x');
        QCoreApplication::processEvents();
        EXPECT_EQ(w.first->text(), "");
        EXPECT_EQ(common::InputHold::heldCount(), 8);
    }
    EXPECT_EQ(w.first->text(), "abc");
    EXPECT_EQ(w.second->text(), "x");
    EXPECT_EQ(common::InputHold::heldCount(), 0);
}

// A shortcut typed during the hold runs when the hold ends, in its place
// among the keys typed around it, also when another window of the program has
// come to the front meanwhile (the help F1 opened, say). The program's
// shortcut typed into that other window (Ctrl+Q in the help) runs at once.
TEST(InputHold, ShortcutsRunInTheirPlaceAfterTheHold) {
    FieldsWindow w, other;
    auto* save = new QAction(&w.window);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setShortcutContext(Qt::WindowShortcut);
    w.window.addAction(save);
    QStringList savedWith;
    QObject::connect(save, &QAction::triggered, [&] { savedWith << w.first->text(); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &w.window);
    quit->setContext(Qt::ApplicationShortcut);
    int quits = 0;
    QObject::connect(quit, &QShortcut::activated, [&] { ++quits; });
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.first->setFocus();
    QWindow* native = w.window.windowHandle();
    {
        const common::InputHold hold(&w.window);
        QTest::keyClick(native, 'a');
        QTest::keyClick(native, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(native, 'b');
        QTest::keyClick(native, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(savedWith.isEmpty());
        EXPECT_EQ(w.first->text(), "");
        other.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other.window));
        QTest::keyClick(other.window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quits, 1);
    }
    EXPECT_EQ(savedWith, QStringList({"a", "ab"}));
    EXPECT_EQ(w.first->text(), "ab");
    EXPECT_EQ(common::InputHold::heldCount(), 0);
}

// Another window's input and every window's other events pass.
TEST(InputHold, OtherWindowsAndOtherEventsPass) {
    FieldsWindow held, other;
    const common::InputHold hold(&held.window);
    postKey(other.first, 'q');
    held.window.setWindowTitle(QStringLiteral("still answering"));
    QCoreApplication::processEvents();
    EXPECT_EQ(other.first->text(), "q");
    EXPECT_EQ(held.window.windowTitle(), "still answering");
    EXPECT_EQ(common::InputHold::heldCount(), 0);
}

// The close request passes at once; the input held before it is dropped with
// the closed window.
TEST(InputHold, CloseRequestPassesAndTheClosedWindowsInputIsDropped) {
    FieldsWindow w;
    {
        const common::InputHold hold(&w.window);
        postKey(w.first, 'a');
        QCoreApplication::postEvent(w.window.windowHandle(), new QCloseEvent);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.window.isVisible());
    }
    EXPECT_EQ(w.first->text(), "");
    EXPECT_EQ(common::InputHold::heldCount(), 0);
}

// A window that goes away during the hold takes its held input with it.
TEST(InputHold, AWindowDestroyedDuringTheHoldLeavesNothing) {
    auto w = std::make_unique<FieldsWindow>();
    {
        const common::InputHold hold(&w->window);
        postKey(w->first, 'a');
        QCoreApplication::processEvents();
        w.reset();
    }
    EXPECT_EQ(common::InputHold::heldCount(), 0);
    FieldsWindow next;  // and holds nothing of a new one
    postKey(next.first, 'b');
    QCoreApplication::processEvents();
    EXPECT_EQ(next.first->text(), "b");
}

// Input that a handled-back event's own hold catches joins the end of the
// queue: it comes after what was held before it.
TEST(InputHold, InputHeldDuringHandingBackComesAfterTheRest) {
    FieldsWindow w;
    bool nested = false;
    QObject::connect(w.first, &QLineEdit::textChanged, w.first, [&](const QString& text) {
        if (text != "a" || nested) return;
        nested = true;
        const common::InputHold again(&w.window);
        postKey(w.first, 'z');
        QCoreApplication::processEvents();
    });
    {
        const common::InputHold hold(&w.window);
        postKey(w.first, 'a');
        postKey(w.first, 'b');
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(w.first->text(), "abz");
}

// A field that counts the wheel turns it gets, in eighths of a degree.
struct WheelField : QLineEdit {
    using QLineEdit::QLineEdit;
    int turned = 0;
    void wheelEvent(QWheelEvent* e) override {
        turned += e->angleDelta().y();
        e->accept();
    }
};

// A wheel turned over the window during the hold, arriving at its native
// window or sent to a widget, waits like a click and then turns what lies
// under it, by as much as it was turned.
TEST(InputHold, WheelTurnsAreHeldAndComeBackWhole) {
    QWidget window;
    window.resize(200, 60);
    auto* field = new WheelField(&window);
    field->setGeometry(10, 10, 180, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPointF at(100, 30);
    auto wheel = [&](int eighths) {
        return new QWheelEvent(at, window.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
    };
    {
        const common::InputHold hold(&window);
        QCoreApplication::postEvent(window.windowHandle(), wheel(120));
        QCoreApplication::postEvent(field, wheel(-240));
        QCoreApplication::processEvents();
        EXPECT_EQ(field->turned, 0) << "the wheel went through during the hold";
        EXPECT_EQ(common::InputHold::heldCount(), 2);
    }
    EXPECT_EQ(field->turned, 120 - 240);
}

// Text from an input method goes to the field that has the focus when it
// comes back: a click held before it moves the focus first, as the text would
// have followed the click on arrival.
TEST(InputHold, InputMethodTextFollowsTheFocusOfTheHeldClickBeforeIt) {
    FieldsWindow w;
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.first);
    QWindow* native = w.window.windowHandle();
    {
        const common::InputHold hold(&w.window);
        QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier, w.second->geometry().center());
        // The input method sends to the focus it sees now: still the first field.
        QInputMethodEvent text;
        text.setCommitString(QStringLiteral("\u00e9t\u00e9"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &text);
        EXPECT_EQ(w.first->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), w.first);
    }
    EXPECT_EQ(QApplication::focusWidget(), w.second);
    EXPECT_EQ(w.second->text(), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(w.first->text(), "");
}

}  // namespace
