// Windows from a control table, and the order of LostFocus and Click.
#include "form.h"
#include "lamp.h"
#include "surface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using common::ControlRow;
using common::Kind;

// Builds one small window from a constant control table and drives it with synthetic mouse, key
// and activation events. The fixture makes a fresh form for each test and records the focus and
// click signals as text, so a test can compare the order of events as one string. The first tests
// look at the widgets themselves: places, looks, tab order, focus and list clicks. The last goes
// through the form model, using ids taken from the same table, and checks that changes pass
// between widget and model in both directions.
constexpr ControlRow kTable[] = {
    {"Caption", Kind::Label, "Two  blanks", 120, 120, 1500, 255, 3, qRgb(255, 255, 255),
     common::Bold | common::Centered},
    {"Field", Kind::TextField, "20.0", 1800, 120, 735, 285, 2, qRgb(224, 224, 224), common::Centered},
    {"Secret", Kind::TextField, "1", 120, 600, 615, 285, 1, common::kDefaultColor, common::Hidden},
    {"Other", Kind::TextField, "x", 1800, 600, 735, 285, 4},
    {"Go", Kind::Button, "Go", 3000, 120, 975, 255, 0},
    {"Minus", Kind::Button, "-", 3000, 600, 135, 195, 5, common::kDefaultColor, common::LargeBold},
    {"Lamp", Kind::Lamp, "", 4200, 25, 255, 165, -1, qRgb(255, 255, 255)},
    {"List", Kind::List, "", 4200, 600, 1500, 900, 6},
    {"Pic", Kind::Surface, "", 120, 1600, 1500, 750, 7, qRgb(0, 0, 192), common::Framed},
};

// The size is in the table's units, 15 to a pixel: 6000 by 3000 becomes the 400 by 200 window the
// first test expects.
constexpr common::WindowRow kFormSpec{"A test window", qRgb(0, 0, 192), 6000, 3000, true};

class FormTest : public testing::Test {
protected:
    // The window must be active before a test begins, because Qt gives keyboard focus only to
    // widgets of the active window. A failed ASSERT here skips the test body, so the pointers set
    // below it are not used while null.
    void SetUp() override {
        form = std::make_unique<common::Form>(kFormSpec, kTable);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        field = form->control<common::TextField>("Field");
        other = form->control<common::TextField>("Other");
        go = form->control<QPushButton>("Go");
        QObject::connect(field, &common::TextField::LostFocus, [this] { log += "lost "; });
        QObject::connect(go, &QPushButton::clicked, [this] { log += "click "; });
    }
    // Owns the window; the three pointers below are only borrowed from it.
    std::unique_ptr<common::Form> form;
    common::TextField* field = nullptr;
    common::TextField* other = nullptr;
    QPushButton* go = nullptr;
    // Signals in the order they ran, each word followed by a blank, so both count and order show.
    std::string log;
};

TEST_F(FormTest, ControlsTakeTheirPlacesTextsAndLooksFromTheTable) {
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "A test window");
    EXPECT_EQ(form->size(), QSize(400, 200));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0, 0, 192));
    for (const ControlRow& c : kTable) {
        QWidget* w = form->control<QWidget>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        // Integer division drops the remainder: the lamp's top of 25 becomes pixel row 1, while
        // its width of 255 becomes exactly 17.
        EXPECT_EQ(w->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15)) << c.name;
    }
    auto* label = form->control<QLabel>("Caption");
    EXPECT_EQ(label->text(), "Two  blanks");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(field->text(), "20.0");
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(224, 224, 224));
    EXPECT_FALSE(field->font().bold());
    EXPECT_FALSE(form->control<QWidget>("Secret")->isVisible());
    EXPECT_TRUE(form->control<QWidget>("Minus")->font().bold());
    EXPECT_GT(form->control<QWidget>("Minus")->font().pixelSize(), go->font().pixelSize());
    EXPECT_EQ(form->control<common::Lamp>("Lamp")->fillColor(), qRgb(255, 255, 255));
    EXPECT_TRUE(form->control<common::Surface>("Pic")->framed());
}

// Sorted by tab index the stops are 0, 2, 4, 5, 6 and 7. The gaps are the hidden field (1) and the
// label (3); the lamp has -1.
TEST_F(FormTest, TabOrderFollowsTabIndexesSkippingLabelsLampsAndHiddenFields) {
    QStringList names;
    for (QWidget* w : form->tabOrder()) names << w->objectName();
    EXPECT_EQ(names, QStringList({"Go", "Field", "Other", "Minus", "List", "Pic"}));
    EXPECT_EQ(QApplication::focusWidget(), go) << "focus starts on tab index 0";
    QStringList visited;
    // Six presses for six stops: the last one wraps from Pic back to Go.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Field", "Other", "Minus", "List", "Pic", "Go"}));
}

TEST_F(FormTest, LostFocusRunsBeforeTheClickOfTheButtonThatTookTheFocus) {
    // Focus starts on Go, so the field must take it first or there would be nothing to lose.
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(log, "lost click ");
}

TEST_F(FormTest, LostFocusRunsOnTabAndOnAClickIntoAnotherField) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(log, "lost ");
    field->setFocus();
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(log, "lost lost ");
}

TEST_F(FormTest, LostFocusDoesNotRunWhenTheWindowLosesActivationOrAMenuOpens) {
    field->setFocus();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // Activation arrives asynchronously; without this wait the log could be checked before the
    // field had been through any focus change.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(log, "");

    field->setFocus();
    // The field's own context menu: close it as soon as it is open.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &menu);
    QApplication::processEvents();
    EXPECT_EQ(log, "");
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(FormTest, AListClicksOncePerChoiceByMouseOrKeyboard) {
    auto* list = form->control<common::ListBox>("List");
    list->addItems({"one", "two", "three"});
    int clicks = 0;
    QObject::connect(list, &common::ListBox::Click, [&] { ++clicks; });
    EXPECT_EQ(list->Text(), "");
    const QRect second = list->visualItemRect(list->item(1));
    // The click goes to the viewport, which receives a list's mouse events and whose coordinates
    // visualItemRect uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->Text(), "two");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(clicks, 2) << "clicking the chosen entry again is a click too";
    // Down moves the choice from row 1 to row 2, and that counts as the third click.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(list->Text(), "three");
}

}  // namespace

namespace {

// The ids are worked out at compile time from the table the form is built from, so they and its
// controls cannot drift apart.
constexpr common::ControlId kFieldId = common::controlId(kTable, "Field");
constexpr common::ControlId kListId = common::controlId(kTable, "List");
constexpr common::ControlId kLampId = common::controlId(kTable, "Lamp");
constexpr common::ControlId kGoId = common::controlId(kTable, "Go");

// The widgets and the form model agree both ways: what the user types and
// chooses is in the model before a handler reads it, and what a handler
// writes into the model shows at once.
TEST_F(FormTest, WidgetsAndTheModelAgree) {
    common::FormModel& model = form->model();
    EXPECT_EQ(model.text(kFieldId), "20.0");
    QTest::mouseClick(field, Qt::LeftButton);
    // Selects the whole text, so the typing replaces "20.0" instead of being inserted into it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "12.5");
    EXPECT_EQ(model.text(kFieldId), "12.5");
    EXPECT_EQ(model.number(kFieldId), 12.5);
    EXPECT_EQ(model.focus(), kFieldId);

    // A write shows from the field's first character.
    model.writeNumber(kFieldId, 550.0 / 9);
    // 550 / 9 is written with a leading blank and 15 significant digits.
    EXPECT_EQ(field->text(), " 61.1111111111111");
    EXPECT_EQ(field->cursorPosition(), 0);
    model.setFill(kLampId, qRgb(255, 0, 0));
    EXPECT_EQ(form->control<common::Lamp>("Lamp")->fillColor(), qRgb(255, 0, 0));

    // A list's entries from the model; its Click reads the entry just chosen.
    model.setEntries(kListId, {"WO3", "WN3"});
    auto* list = form->control<common::ListBox>("List");
    // Stops the test here if the entries are missing, since item(1) is used below.
    ASSERT_EQ(list->count(), 2);
    std::string chosen;
    // Reads the model inside the handler, so the check passes only if the choice reached the model
    // before Click ran.
    form->onClick(kListId, [&] { chosen = std::string(model.selectedText(kListId)); });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(chosen, "WN3");
    EXPECT_EQ(model.focus(), kListId);
    // A selection the program makes is no Click.
    chosen.clear();
    // The handler is still bound and would set chosen to "WO3" if this selection raised a Click;
    // the empty string shows it did not run.
    model.select(kListId, 0);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), "WO3");
    EXPECT_EQ(chosen, "");

    // Buttons and fields are bound by their ids; a control of another kind fails loudly.
    int clicks = 0;
    form->onClick(kGoId, [&] { ++clicks; });
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Go is a button, so both binding a LostFocus handler to it and asking for it as a text field
    // must throw.
    EXPECT_THROW(form->onLostFocus(kGoId, [] {}), std::logic_error);
    EXPECT_THROW(form->widget<common::TextField>(kGoId), std::logic_error);
}

}  // namespace
