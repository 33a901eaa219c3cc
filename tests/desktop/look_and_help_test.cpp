// The three windows' look under a dark desktop palette, their help on F1 and
// its zoom, About, and the numbers the help pages' exercises promise, worked
// in the windows.
#include "orbisk_window.h"
#include "travel_window.h"
#include "vantrel_window.h"
#include "orbisk_program.h"
#include "travel_program.h"
#include "vantrel_program.h"

#include "app.h"
#include "form.h"
#include "help.h"
#include "lamp.h"

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// A dark desktop theme's palette (the colors of a dark GTK theme).
QPalette darkPalette() {
    QPalette p;
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        {QPalette::WindowText, 0xf0f0f0},    {QPalette::Button, 0x323232},
        {QPalette::Light, 0x4b4b4b},         {QPalette::Midlight, 0x2a2a2a},
        {QPalette::Dark, 0x212121},          {QPalette::Mid, 0x262626},
        {QPalette::Text, 0xf0f0f0},          {QPalette::BrightText, 0x4b4b4b},
        {QPalette::ButtonText, 0xf0f0f0},    {QPalette::Base, 0x242424},
        {QPalette::Window, 0x323232},        {QPalette::Shadow, 0x191919},
        {QPalette::Highlight, 0x15539e},     {QPalette::HighlightedText, 0xffffff},
        {QPalette::AlternateBase, 0x2b2b2b},
    };
    for (const auto& [role, rgb] : roles) p.setColor(role, QColor::fromRgb(rgb));
    return p;
}

using Maker = std::function<std::unique_ptr<common::Form>()>;

struct WindowCase {
    const char* name;
    Maker make;
    std::vector<const char*> texts;  // labels and fields whose text must stay dark on light
};

std::vector<WindowCase> windows() {
    return {
        {"Vantrel",
         [] { return std::make_unique<vantrel::VantrelWindow>(); },
         {"Label7", "Number", "Freq", "PositionVar", "VSWR"}},
        {"Orbisk", [] { return std::make_unique<orbisk::OrbiskWindow>(); }, {"Realvalue", "Zo", "Length"}},
        {"Travel", [] { return std::make_unique<travel::TravelWindow>(); }, {"Label4", "Total", "magGamma", "phase"}},
    };
}

// The window as it shows once it is on the screen and has drawn itself.
QImage shot(common::Form& w) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

class DarkDesktop : public testing::TestWithParam<WindowCase> {
protected:
    void TearDown() override { QApplication::setPalette(saved_); }
    QPalette saved_ = QApplication::palette();
};

TEST_P(DarkDesktop, WindowLooksAsUnderTheDefaultPalette) {
    const WindowCase& c = GetParam();
    QImage light;
    {
        std::unique_ptr<common::Form> w = c.make();
        light = shot(*w);
    }
    QApplication::setPalette(darkPalette());
    std::unique_ptr<common::Form> w = c.make();
    const QImage dark = shot(*w);
    ASSERT_EQ(dark.size(), light.size());
    int differing = 0;
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x) differing += dark.pixel(x, y) != light.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.name;

    // Each text reads dark on its light face.
    for (const char* name : c.texts) {
        QWidget* control = w->control<QWidget>(name);
        ASSERT_NE(control, nullptr) << name;
        const QImage part = dark.copy(control->geometry());
        std::map<QRgb, int> counts;
        int darkPixels = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                ++counts[part.pixel(x, y)];
                darkPixels += luma(part.pixel(x, y)) < 96;
            }
        const QRgb face = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
        EXPECT_GT(luma(face), 200) << c.name << " " << name;
        EXPECT_GT(darkPixels, 8) << c.name << " " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, DarkDesktop, testing::ValuesIn(windows()),
                         [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

TEST(Shell, DarkDesktopLeavesTheListSelectionAndFocusMarksLight) {
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(darkPalette());
    vantrel::VantrelWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* list = w.require<QListWidget>("Load");
    list->setFocus();
    list->setCurrentRow(2);
    QApplication::processEvents();
    // The chosen entry in the light look's blue, its text white; the list's face its own gray.
    EXPECT_EQ(list->palette().color(QPalette::Highlight).rgb(), qRgb(0x30, 0x8c, 0xc6));
    EXPECT_EQ(list->palette().color(QPalette::HighlightedText).rgb(), qRgb(255, 255, 255));
    EXPECT_EQ(list->palette().color(QPalette::Base).rgb(), qRgb(224, 224, 224));
    EXPECT_EQ(w.require<QPushButton>("StoreRef")->palette().color(QPalette::ButtonText).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(w.require<QPushButton>("StoreRef")->palette().color(QPalette::Button).rgb(), qRgb(0xef, 0xef, 0xef));
    QApplication::setPalette(saved);
}

// --- F1 on the real windows -------------------------------------------------

struct HelpCase {
    const char* name;
    Maker make;
    const common::ProgramInfo* program;
    std::vector<const char*> words;
};

class ProgramHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(ProgramHelp, F1ShowsTheProgramsPage) {
    const HelpCase& c = GetParam();
    std::unique_ptr<common::Form> w = c.make();
    common::installProgramKeys(*w, *c.program);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_F1);
    QTextBrowser* help = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && qobject_cast<QTextBrowser*>(t)) help = qobject_cast<QTextBrowser*>(t);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QString::fromLatin1(c.program->title) + QStringLiteral(" Help"));
    const QString text = help->toPlainText();
    for (const char* word : c.words) EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << c.name << ": " << word;
    // The help window keeps the light look too.
    EXPECT_EQ(help->palette().color(QPalette::Base).rgb(), qRgb(255, 255, 255));
    EXPECT_EQ(help->palette().color(QPalette::Text).rgb(), qRgb(0, 0, 0));
}

TEST_P(ProgramHelp, TheHelpOpensAtTheProgramsZoomFollowsItAndZoomsWithItsOwnKeys) {
    const HelpCase& c = GetParam();
    std::unique_ptr<common::Form> w = c.make();
    common::installProgramKeys(*w, *c.program);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The help's text size at 100 %, in pixels, as the application's font gives it.
    const double base = QFontInfo(QApplication::font("QTextBrowser")).pixelSize();
    auto textPixels = [](const QTextBrowser* h) { return double(QFontInfo(h->font()).pixelSize()); };
    w->setZoom(200);
    common::showHelp(w.get());
    QTextBrowser* help = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && qobject_cast<QTextBrowser*>(t)) help = qobject_cast<QTextBrowser*>(t);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_NEAR(textPixels(help), 2 * base, 1) << "opens at the program's 200 %";
    EXPECT_EQ(help->size(), QSize(1280, 1200));
    QTest::keyClick(help, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(textPixels(help), 1.5 * base, 1) << "Ctrl+- on the help";
    EXPECT_EQ(w->zoom(), 200) << "the help's keys leave the program's window";
    QTest::keyClick(help, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(help, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(textPixels(help), 2.5 * base, 1) << "Ctrl++ twice";
    QTest::keyClick(help, Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(textPixels(help), base, 0) << "Ctrl+0";
    EXPECT_EQ(help->size(), QSize(640, 600));
    w->setZoom(125);
    EXPECT_NEAR(textPixels(help), 1.25 * base, 1) << "follows the program's zoom";
    EXPECT_EQ(common::helpZoom(*help), 125);
    help->close();
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ProgramHelp,
    testing::Values(
        HelpCase{"Vantrel",
                 [] { return std::make_unique<vantrel::VantrelWindow>(); },
                 &vantrel::kProgram,
                 {"MeterOff", "Infinite", "Off Scale", "VSWR = ", "half a wavelength", "Γ = (Z − Z0) / (Z + Z0)"}},
        HelpCase{"Orbisk",
                 [] { return std::make_unique<orbisk::OrbiskWindow>(); },
                 &orbisk::kProgram,
                 {"Infinite", "open", "quarter-wave transformer", "VSWR = (1 + |Γ|) / (1 − |Γ|)", "4π·l/λ"}},
        HelpCase{"Travel",
                 [] { return std::make_unique<travel::TravelWindow>(); },
                 &travel::kProgram,
                 {"Infinite", "Undefined", "reflected wave", "standing wave", "Plot SWR Pattern?"}}),
    [](const testing::TestParamInfo<HelpCase>& i) { return std::string(i.param.name); });

// --- About on the real windows ------------------------------------------------

// About names the package's version; where the window's title names a version
// of its own (Vantrel's "version 2.02"), About names that one too, as the
// program's edition, so the two numbers do not seem to disagree.
TEST(Shell, AboutNamesThePackageVersionAndTheTitlesEdition) {
    struct Case {
        const char* name;
        Maker make;
        const common::ProgramInfo* program;
        const char* edition;  // the version in the title, or none
    };
    const Case cases[] = {
        {"Vantrel", [] { return std::make_unique<vantrel::VantrelWindow>(); }, &vantrel::kProgram, "2.02"},
        {"Orbisk", [] { return std::make_unique<orbisk::OrbiskWindow>(); }, &orbisk::kProgram, nullptr},
        {"Travel", [] { return std::make_unique<travel::TravelWindow>(); }, &travel::kProgram, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<common::Form> w = c.make();
        common::installProgramKeys(*w, *c.program);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        common::showAbout(w.get());
        QMessageBox* box = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && qobject_cast<QMessageBox*>(t)) box = qobject_cast<QMessageBox*>(t);
        ASSERT_NE(box, nullptr);
        QTextDocument page;
        page.setHtml(box->text());
        const QString text = page.toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("%1 1.0").arg(QString::fromLatin1(c.program->title))));
        EXPECT_TRUE(text.contains(QStringLiteral("1.0 is the version of the package")));
        if (c.edition) {
            EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("version %1").arg(QString::fromLatin1(c.edition))));
            EXPECT_TRUE(text.contains(QStringLiteral("title names version %1: that is the edition of %2 itself")
                                          .arg(QString::fromLatin1(c.edition), QString::fromLatin1(c.program->title))))
                << text.toStdString();
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("edition"))) << text.toStdString();
        }
        box->accept();
    }
}

// --- the help pages' exercises, worked in the windows -----------------------

double number(const common::Form& w, const char* field) { return w.require<common::TextField>(field)->Number(); }
QString text(const common::Form& w, const char* field) { return w.require<common::TextField>(field)->text(); }

void type(common::Form& w, const char* field, const char* value) {
    auto* f = w.require<common::TextField>(field);
    f->setFocus();
    f->setText(QString::fromLatin1(value));
}

TEST(HelpExercises, OrbiskImpedanceAlongTheLineAndQuarterWaveTransformer) {
    orbisk::OrbiskWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto click = [&](const char* b) { QTest::mouseClick(w.require<QPushButton>(b), Qt::LeftButton); };
    type(w, "Realvalue", "100");
    type(w, "Imagvalue", "0");
    type(w, "Zo", "50");
    type(w, "Length", "0.125");
    click("FullSC");
    click("RotatetoGen");
    EXPECT_EQ(number(w, "ValVSWR"), 2);
    EXPECT_EQ(number(w, "Startmarker"), 0.25);
    EXPECT_EQ(number(w, "Endmarker"), 0.375);
    EXPECT_EQ(number(w, "ZrR"), 40);
    EXPECT_EQ(number(w, "ZrI"), -30);
    click("RotatetoLoad");
    EXPECT_EQ(number(w, "ZrI"), 30);

    type(w, "Realvalue", "50");
    type(w, "Imagvalue", "50");
    type(w, "Length", "0.1");
    click("RotatetoGen");
    EXPECT_EQ(number(w, "ValVSWR"), 2.62);
    EXPECT_EQ(number(w, "Startmarker"), 0.162);
    EXPECT_EQ(number(w, "Endmarker"), 0.262);
    EXPECT_EQ(number(w, "ZrR"), 126.8);
    EXPECT_EQ(number(w, "ZrI"), -21.1);

    // A quarter wave of 70.7 ohms matches 100 ohms to 50.
    type(w, "Realvalue", "100");
    type(w, "Imagvalue", "0");
    type(w, "Zo", "70.7");
    type(w, "Length", "0.25");
    click("FullSC");
    click("RotatetoGen");
    EXPECT_EQ(number(w, "ZrR"), 50);
    EXPECT_EQ(number(w, "ZrI"), 0);

    // A quarter wave turns a short into an open.
    type(w, "Realvalue", "0");
    type(w, "Zo", "50");
    click("RotatetoGen");
    EXPECT_EQ(text(w, "ZrR"), QStringLiteral("open"));
    EXPECT_EQ(text(w, "ZrI"), QStringLiteral("open"));
    EXPECT_EQ(text(w, "ValVSWR"), QStringLiteral("Infinite"));

    // Half a wavelength is reduced to none.
    type(w, "Length", "0.5");
    click("Plot");
    EXPECT_EQ(number(w, "Length"), 0);
}

// Vantrel's exercise 3, worked as the page tells it: the short's minimum
// marks the load's place, Load 17's SWR and minimum are measured, and Orbisk
// turns the impedance at that minimum toward the load into Load 17 itself;
// turned the other way it gives the conjugate.
TEST(HelpExercises, VantrelLoadMeasuredAndFoundWithOrbisk) {
    vantrel::VantrelWindow v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QApplication::processEvents();  // Activate
    auto choose = [&](const char* entry) {
        auto* list = v.require<QListWidget>("Load");
        const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(entry), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry;
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    };
    // The probe to a position: the whole centimetres typed, the millimetres by the mm button.
    auto moveTo = [&](int cm, int mm) {
        auto* f = v.require<common::TextField>("PositionVar");
        QTest::mouseClick(f, Qt::LeftButton);
        f->selectAll();
        QTest::keyClicks(f, QString::number(cm));
        QTest::keyClick(f, Qt::Key_Tab);
        for (int i = 0; i < mm; ++i) QTest::mouseClick(v.require<QPushButton>("incMM"), Qt::LeftButton);
        EXPECT_NEAR(number(v, "PositionVar"), cm + mm / 10.0, 1e-9);
    };
    auto lit = [&](const char* lamp) { return v.require<common::Lamp>(lamp)->fillColor() == qRgb(255, 0, 0); };

    choose("WN3");
    moveTo(41, 2);
    EXPECT_TRUE(lit("ValleyLight"));  // a minimum of the short: the load's place, whole half waves on
    choose("Load 17");
    moveTo(14, 1);
    EXPECT_TRUE(lit("PeakLight"));
    QTest::mouseClick(v.require<QPushButton>("StoreRef"), Qt::LeftButton);
    moveTo(26, 6);
    EXPECT_TRUE(lit("ValleyLight"));
    EXPECT_EQ(text(v, "VSWR"), QStringLiteral(" 4.7633"));
    // 41.2 - 26.6 = 14.6 cm toward the load, of a 50 cm wavelength at 600 MHz.
    EXPECT_NEAR((41.2 - 26.6) / (30000 / number(v, "Freq")), 0.292, 1e-12);
    // At a minimum the line's impedance is real: Z0 / SWR.
    EXPECT_NEAR(50 / number(v, "VSWR"), 10.497, 0.0005);

    orbisk::OrbiskWindow o;
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
    auto click = [&](const char* b) { QTest::mouseClick(o.require<QPushButton>(b), Qt::LeftButton); };
    type(o, "Realvalue", "10.497");
    type(o, "Imagvalue", "0");
    type(o, "Zo", "50");
    type(o, "Length", "0.292");
    click("FullSC");
    click("Plot");
    click("RotatetoLoad");
    EXPECT_EQ(number(o, "ValVSWR"), 4.76);
    EXPECT_EQ(number(o, "Startmarker"), 0);  // a minimum lies on the short-circuit side of the axis
    EXPECT_EQ(number(o, "Endmarker"), 0.292);
    EXPECT_EQ(number(o, "ZrR"), 96.2);
    EXPECT_EQ(number(o, "ZrI"), 110.3);
    // Load 17 is 95 ohms in series with 110 ohms of reactance at 600 MHz; the
    // millimetre steps of the probe put the measurement within a few ohms of it.
    EXPECT_NEAR(number(v, "Zreal"), 95, 1e-9);
    EXPECT_NEAR(number(v, "Zimag"), 110, 0.001);
    EXPECT_LT(std::hypot(number(o, "ZrR") - number(v, "Zreal"), number(o, "ZrI") - number(v, "Zimag")), 2);
    // The wrong way round: the conjugate, a capacitive load.
    click("RotatetoGen");
    EXPECT_EQ(number(o, "ZrR"), 96.2);
    EXPECT_EQ(number(o, "ZrI"), -110.3);
}

TEST(HelpExercises, TravelRatioFollowsTheReflection) {
    travel::TravelWindow w;
    w.setPaced(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const std::pair<const char*, std::pair<double, double>> cases[] = {
        {"0", {1.0, 1.02}},   // about 1.01
        {"0.5", {2.9, 3.1}},  // about (1 + 0.5) / (1 - 0.5)
        {"1", {79.5, 79.7}},  // about 79.6
    };
    for (const auto& [magnitude, range] : cases) {
        type(w, "magGamma", magnitude);
        QTest::mouseClick(w.require<QPushButton>("cmdPlot"), Qt::LeftButton);
        const double swr = number(w, "VoltSWR");
        EXPECT_GE(swr, range.first) << magnitude;
        EXPECT_LE(swr, range.second) << magnitude;
    }
}

}  // namespace
