// What a screen reader hears: every field, button, list and drawing of the
// three windows has a name; the drawings say what they show.
#include "orbisk_window.h"
#include "travel_window.h"
#include "vantrel_window.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

#include "surface.h"

namespace {

// Asks Qt's accessibility interface, so the result is the text a screen reader would be given, not
// merely a property of the widget. The interface is dereferenced unchecked, so w must be an
// existing widget.
QString name(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

// Works in two passes: a sweep that wants some name on every control of the form, then the exact
// wording for the controls listed in expected. A new control is thus covered without touching the
// lists.
void expectNamed(common::Form& form, const std::map<QString, QString>& expected) {
    for (QWidget* c : form.findChildren<QWidget*>()) {
        // findChildren() descends into the controls as well, for example to the viewport inside a
        // list. Only direct children of the form are the window's own controls.
        if (c->parentWidget() != &form) continue;
        const bool control = qobject_cast<QLineEdit*>(c) || qobject_cast<QPushButton*>(c) ||
                             qobject_cast<QListWidget*>(c) || qobject_cast<common::Surface*>(c);
        if (!control) continue;
        EXPECT_FALSE(name(c).isEmpty()) << c->objectName().toStdString();
        // A drawing has no text of its own to read out, so it needs a description besides its
        // name.
        if (qobject_cast<common::Surface*>(c)) {
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Description).isEmpty())
                << c->objectName().toStdString();
        }
    }
    // control() takes a C string; the temporary from toLatin1() lives to the end of the whole
    // expression, which covers the call.
    for (const auto& [control, spoken] : expected)
        EXPECT_EQ(name(form.control<QWidget>(control.toLatin1().constData())), spoken) << control.toStdString();
}

TEST(Accessibility, VantrelControlsAreNamed) {
    vantrel::VantrelWindow w;
    expectNamed(w, {{"PositionVar", "Position (cm)"},
                    {"Freq", "Frequency (MHz)"},
                    {"Meter", "VSWR meter"},
                    {"incMM", "increase mm"},
                    {"cmdExit", "Exit"}});
}

TEST(Accessibility, OrbiskControlsAreNamed) {
    orbisk::OrbiskWindow w;
    expectNamed(w, {{"Zo", "Characteristic Impedance"},
                    {"SC", "Smith chart"},
                    {"RotatetoGen", "Rot. to Gen."},
                    {"ValVSWR", "VSWR"}});
}

TEST(Accessibility, TravelControlsAreNamed) {
    travel::TravelWindow w;
    expectNamed(w, {{"magGamma", "Ref. Coeff. Mag."},
                    {"Speed", "Speed (1-3)"},
                    {"cmdPlot", "Plot"},
                    {"Plotbox", "Traveling waves"}});
}

QString description(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); }

// The drawings' descriptions follow what they show, in the core's words, as
// the pages' do: the line the probe's place after a step with the mouse, the
// chart the load plotted and its rotation.
TEST(Accessibility, TheDrawingsDescribeWhatTheyShowNow) {
    vantrel::VantrelWindow v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QWidget* slide = v.require<QWidget>("Slide");
    QTest::mouseClick(v.require<QPushButton>("incCM"), Qt::LeftButton);
    // The expected text is taken from the logic after the click, and the next line pins it to 21
    // cm. Without that check, two equally stale texts would still match.
    const QString want = QString::fromStdString(v.logic().describe(vantrel::id::Slide));
    ASSERT_TRUE(want.startsWith("The probe carriage at 21 cm")) << want.toStdString();
    // The widget's description may follow the click with a delay, so it is read again and again
    // for up to 2 seconds. The failure message shows the last state.
    EXPECT_TRUE(QTest::qWaitFor([&] { return description(slide) == want; }, 2000)) << description(slide).toStdString();
    EXPECT_TRUE(description(v.require<QWidget>("Meter")).startsWith("The needle at "));

    orbisk::OrbiskWindow o;
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    QTest::mouseClick(o.require<QPushButton>("FullSC"), Qt::LeftButton);
    // No value is typed first, so the 50 + j0 ohms and the 50 ohm line expected below are what the
    // window starts with.
    QTest::mouseClick(o.require<QPushButton>("Plot"), Qt::LeftButton);
    QWidget* chart = o.require<QWidget>("SC");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return description(chart) == "Smith chart with the full chart; load 50 + j0 ohms on a 50 ohm line"; },
        2000))
        << description(chart).toStdString();
}

// A misspelt control in a window's spoken texts is a fault of the program:
// describe() names it at once instead of leaving that control unnamed.
TEST(Accessibility, AMisspeltControlInTheSpokenTextsFailsLoudly) {
    constexpr common::ControlRow table[] = {
        {"Freq", common::Kind::TextField, "", 0, 0, 600, 300, 0},
        {"Label1", common::Kind::Label, "Frequency  (MHz)", 0, 300, 600, 300, -1},
    };
    common::Form form(common::WindowRow{"Spoken", qRgb(255, 255, 255), 1200, 1200, false}, table);
    const common::AccessibleText good[] = {{"Freq", "Frequency  (MHz)", "the line's frequency"}};
    form.describe(good);
    // The name was given with two blanks, as in the label's caption, and must be spoken with one.
    EXPECT_EQ(name(form.require<QWidget>("Freq")), "Frequency (MHz)");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.require<QWidget>("Freq"))->text(QAccessible::Description),
              "the line's frequency");

    // Label1 is in the table above and Frq is not, so only the second entry can be at fault, and
    // the error has to name that one.
    const common::AccessibleText misspelt[] = {{"Label1", "Caption"}, {"Frq", "Frequency (MHz)"}};
    try {
        form.describe(misspelt);
        // Reached only if describe() returns normally. ADD_FAILURE records the failure without
        // throwing, so the handler below is not entered.
        ADD_FAILURE() << "a misspelt control passed unnoticed";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Frq\""), std::string::npos) << e.what();
    }
}

}  // namespace
