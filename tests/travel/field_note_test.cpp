// A decimal comma typed into the animator's window: the number is read as
// the field number rule reads it, and a note beside the field says so.
#include "student_input.h"
#include "travel_window.h"
#include "waves.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ratio a run of one period shows for these reflection magnitudes.
std::string ratioFor(double rho) {
    const travel::WaveModel model({0, 1.256637, rho, 0});
    travel::Accumulators sums;
    for (double t : travel::frameTimes(1))
        for (int k = 0; k < travel::kColumns; ++k) sums.add(k, model.at(t, k));
    return travel::ratioText(sums.pattern());
}

class TravelFieldNote : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<travel::TravelWindow>();
        window->setPaced(false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QLineEdit* field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QLabel* note() const { return window->findChild<QLabel*>("magGammaNote"); }
    void type(const char* name, const QString& text) { testing_input::typeOver(*window, name, text); }
    void plot() {
        QTest::mouseClick(window->findChild<QPushButton*>("cmdPlot"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->animating(); }, 20000));
    }
    // True when the note's box meets no other control of the window.
    bool noteClear() const {
        for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != note() && w->isVisible() && w->geometry().intersects(note()->geometry())) return false;
        return true;
    }

    std::unique_ptr<travel::TravelWindow> window;
};

TEST_F(TravelFieldNote, CommaReadAsTheRuleReadsItAndSaidBesideTheField) {
    type("magGamma", "0,5");
    EXPECT_EQ(note(), nullptr);  // nothing while typing
    QTest::keyClick(field("magGamma"), Qt::Key_Tab);
    ASSERT_NE(note(), nullptr);
    EXPECT_TRUE(note()->isVisible());
    EXPECT_EQ(note()->text(), "Read as 0; use a point: 0.5");
    EXPECT_EQ(field("magGamma")->text(), "0,5");  // the text stays as typed
    EXPECT_TRUE(noteClear());
    // Beside the field: within a few pixels of it.
    EXPECT_TRUE(field("magGamma")->geometry().adjusted(-4, -4, 4, 4).intersects(note()->geometry()));
    plot();
    EXPECT_EQ(window->findChild<QLineEdit*>("VoltSWR")->text().toStdString(), ratioFor(0));
    EXPECT_NE(ratioFor(0), ratioFor(0.5));
    // Zoomed, the note keeps its place beside the field.
    window->setZoom(200);
    EXPECT_TRUE(noteClear());
    EXPECT_TRUE(field("magGamma")->geometry().adjusted(-8, -8, 8, 8).intersects(note()->geometry()));
    window->setZoom(100);

    // Left again without a comma: the note goes; the window is as before.
    type("magGamma", "0.5");
    QTest::keyClick(field("magGamma"), Qt::Key_Tab);
    EXPECT_FALSE(note()->isVisible());
    plot();
    EXPECT_EQ(window->findChild<QLineEdit*>("VoltSWR")->text().toStdString(), ratioFor(0.5));
}

// Enter in a field of the desktop window does what it always did: nothing;
// the focus stays and no note is made.
TEST_F(TravelFieldNote, EnterOnTheDesktopLeavesTheFocusWhereItIs) {
    type("magGamma", "0,5");
    QTest::keyClick(field("magGamma"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), field("magGamma"));
    EXPECT_EQ(note(), nullptr);
}

}  // namespace
