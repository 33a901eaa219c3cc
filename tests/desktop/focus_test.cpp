// Which focus moves are the student's: a field's LostFocus runs when the
// focus goes to another control of the window, and not when a menu takes or
// gives back the focus.
#include "form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using common::ControlRow;
using common::Kind;

constexpr ControlRow kTable[] = {
    {"Field", Kind::TextField, "20", 120, 120, 735, 285, 0},
    {"Other", Kind::TextField, "x", 120, 600, 735, 285, 1},
};
constexpr common::WindowRow kFormSpec{"Focus", qRgb(255, 255, 255), 3000, 1500, false};

class FocusMoves : public testing::Test {
protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QObject::connect(field, &common::TextField::LostFocus, [this] { ++lost; });
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    common::Form form{kFormSpec, kTable};
    common::TextField* field = form.require<common::TextField>("Field");
    common::TextField* other = form.require<common::TextField>("Other");
    int lost = 0;
};

// A menu that closes gives the focus back with the popup reason, to the
// control its window had chosen meanwhile: the menu moved it, not the student,
// and the field's check does not run for it. A real move to the same control
// does run it.
TEST_F(FocusMoves, AFocusThatAMenuHandsOnRunsNoLostFocus) {
    other->setFocus(Qt::PopupFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(lost, 0);
    field->setFocus(Qt::PopupFocusReason);
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(lost, 1);
}

// A menu opened over the field and closed again leaves the focus in the field
// without its check.
TEST_F(FocusMoves, AMenuOpenedAndClosedRunsNoLostFocus) {
    QMenu menu(&form);
    menu.addAction(QStringLiteral("one"));
    QTimer::singleShot(50, &menu, [&] { menu.close(); });
    menu.exec(form.mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(lost, 0);
}

}  // namespace
