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

#include <gtest/gtest.h>

#include "surface.h"

namespace {

QString name(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

void expectNamed(common::Form& form, const std::map<QString, QString>& expected) {
    for (QWidget* c : form.findChildren<QWidget*>()) {
        if (c->parentWidget() != &form) continue;
        const bool control = qobject_cast<QLineEdit*>(c) || qobject_cast<QPushButton*>(c) ||
                             qobject_cast<QListWidget*>(c) || qobject_cast<common::Surface*>(c);
        if (!control) continue;
        EXPECT_FALSE(name(c).isEmpty()) << c->objectName().toStdString();
        if (qobject_cast<common::Surface*>(c)) {
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Description).isEmpty())
                << c->objectName().toStdString();
        }
    }
    for (const auto& [control, spoken] : expected)
        EXPECT_EQ(name(form.control<QWidget>(control.toLatin1().constData())), spoken) << control.toStdString();
}

TEST(Accessibility, VantrelControlsAreNamed) {
    vantrel::VantrelWindow w;
    expectNamed(w, {{"PositionVar", "Position (cm)"}, {"Freq", "Frequency (MHz)"}, {"Meter", "VSWR meter"},
                    {"incMM", "increase mm"}, {"cmdExit", "Exit"}});
}

TEST(Accessibility, OrbiskControlsAreNamed) {
    orbisk::OrbiskWindow w;
    expectNamed(w, {{"Zo", "Characteristic Impedance"}, {"SC", "Smith chart"}, {"RotatetoGen", "Rot. to Gen."},
                    {"ValVSWR", "VSWR"}});
}

TEST(Accessibility, TravelControlsAreNamed) {
    travel::TravelWindow w;
    expectNamed(w, {{"magGamma", "Ref. Coeff. Mag."}, {"Speed", "Speed (1-3)"}, {"cmdPlot", "Plot"},
                    {"Plotbox", "Traveling waves"}});
}

}  // namespace
