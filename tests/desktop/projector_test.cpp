// A small projector screen (CTest gives this test a 1024 x 768 offscreen
// screen): a remembered zoom, the zoom keys and setZoom never make a window
// larger than the screen's available area, and the window lies fully on it.
#include "orbisk_window.h"
#include "travel_window.h"
#include "vantrel_window.h"
#include "orbisk_program.h"
#include "travel_program.h"
#include "vantrel_program.h"

#include "app.h"
#include "zoom.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// One row of the test table. The window is built by a function, not held as an object, because the
// table is filled before main() runs, and a widget cannot be created before the QApplication
// exists.
struct Program {
    const common::ProgramInfo* info;
    std::function<std::unique_ptr<common::Form>()> make;
};

const Program kPrograms[] = {
    {&vantrel::kProgram, [] { return std::make_unique<vantrel::VantrelWindow>(); }},
    {&orbisk::kProgram, [] { return std::make_unique<orbisk::OrbiskWindow>(); }},
    {&travel::kProgram, [] { return std::make_unique<travel::TravelWindow>(); }},
};

// Test output names the program through this function, which the test library finds by
// argument-dependent lookup. It has to stay in the namespace of Program, or a failure would list
// raw bytes instead.
void PrintTo(const Program& p, std::ostream* os) { *os << p.info->title; }

class Projector : public testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        // A failed ASSERT here also skips the test body, so no test runs against the user's own
        // settings folder.
        ASSERT_TRUE(settings.isValid());
        // The path applies only to QSettings objects created afterwards, so it is set before a
        // window or a test opens one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        // The programs keep their zoom under the configuration folder; the test's own.
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
        avail = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(avail.size(), QSize(1024, 768)) << "the test's projector screen";
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedConfig);
        // The temporary folder is deleted with the fixture, so settings opened later are pointed
        // away from it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::temp().filePath(QStringLiteral("rfl-none")));
    }
    // The largest step at which the window with its frame fits the screen.
    int fitting(const common::Form& w) const {
        // Frame size minus window size is what the frame adds: a 1004 x 630 frame round a 1000 x
        // 600 window gives 4 x 30. The table size is the unzoomed size that the zoom multiplies.
        return common::fittingZoom(w.tableSize().width(), w.tableSize().height(), w.frameGeometry().size() - w.size(),
                                   avail.size());
    }
    void expectOnScreen(const common::Form& w, const char* what) const {
        EXPECT_TRUE(avail.contains(w.frameGeometry()))
            << GetParam().info->name << " " << what << ": " << w.frameGeometry().x() << "," << w.frameGeometry().y()
            << " " << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    }
    QTemporaryDir settings;
    QByteArray savedConfig;
    QRect avail;
};

TEST_P(Projector, ARememberedZoomTooLargeOpensAtTheLargestThatFitsFullyOnTheScreenAndStaysRemembered) {
    // The QSettings object is a temporary, and its destructor writes the value out at the end of
    // the statement. The 250 is therefore stored before startZoom looks for it.
    QSettings(QStringLiteral("rflineteaching"), QString::fromLatin1(GetParam().info->name))
        .setValue(QStringLiteral("zoom"), 250);
    std::unique_ptr<common::Form> w = GetParam().make();
    const int fit = fitting(*w);
    // If 250 % fitted, nothing would have to be limited and the checks below would prove nothing.
    ASSERT_LT(fit, 250) << "250 % is too large for this screen";
    common::installProgram(*w, *GetParam().info, common::startZoom(common::CommandLine{}, *GetParam().info));
    EXPECT_EQ(w->zoom(), fit);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Showing a window can queue further moves and resizes. They get time to run, so that the
    // second check sees the settled state.
    QTest::qWait(20);
    EXPECT_EQ(w->zoom(), fit);
    expectOnScreen(*w, "opened");
    EXPECT_EQ(common::rememberedZoom(*GetParam().info), 250) << "the screen's limit is not the user's choice";
}

TEST_P(Projector, KeysMenuAndSetZoomStopAtTheLargestStepThatFits) {
    std::unique_ptr<common::Form> w = GetParam().make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const int fit = fitting(*w);
    ASSERT_LT(fit, 300);
    // Ctrl++ as often as there are steps, from the lower right corner of the screen.
    w->move(avail.bottomRight() - QPoint(w->width(), w->height()));
    // The presses beyond the fitting step must have no effect. No program keys are installed in
    // this test, so the bare window answers Ctrl++ itself.
    for (int i = 0; i < 6; ++i) QTest::keyClick(w.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(w->zoom(), fit);
    expectOnScreen(*w, "after Ctrl++");
    w->setZoom(300);
    EXPECT_EQ(w->zoom(), fit);
    EXPECT_EQ(w->size(), QSize(common::zoomedPixels(w->tableSize().width(), fit),
                               common::zoomedPixels(w->tableSize().height(), fit)));
    expectOnScreen(*w, "after 300 %");
    EXPECT_EQ(w->fittingZoom(), fit);
    // One press must leave the limit at once. A window that had kept the requested 300 inside
    // would step down from there instead.
    QTest::keyClick(w.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(w->zoom(), common::nextZoomStep(fit, -1));
}

TEST_P(Projector, TheMenuOffersOnlyTheStepsThatFit) {
    std::unique_ptr<common::Form> w = GetParam().make();
    common::installProgramKeys(*w, *GetParam().info);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const int fit = fitting(*w);
    std::map<QString, bool> enabled;
    // The timer fires in whichever event loop comes first: one that the menu runs inside
    // sendEvent, or processEvents below if the menu is only popped up.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) {
            if (a->text() == QLatin1String("Zoom in")) enabled[a->text()] = a->isEnabled();
            if (QMenu* steps = a->menu())
                for (QAction* s : steps->actions())
                    if (!s->isSeparator()) enabled[s->text()] = s->isEnabled();
        }
        menu->close();
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w.get(), &e);
    QApplication::processEvents();
    // Eight entries are the six zoom steps, "Fit to screen" and "Zoom in". If no menu was found
    // the map is empty, and the lookups below would quietly insert false, so the test stops here.
    ASSERT_EQ(enabled.size(), 8u);
    for (int step : common::kZoomSteps) EXPECT_EQ(enabled[QStringLiteral("%1 %").arg(step)], step <= fit) << step;
    EXPECT_TRUE(enabled[QStringLiteral("Fit to screen")]);
    EXPECT_TRUE(enabled[QStringLiteral("Zoom in")]) << "from 100 %";
}

// The help window fits the small screen and lies fully on it: when it opens
// at the program's zoom, when it follows that zoom, and on its own keys, also
// after it was moved near the screen's lower right corner.
TEST_P(Projector, TheHelpWindowFitsTheScreenAndStaysOnIt) {
    std::unique_ptr<common::Form> w = GetParam().make();
    common::installProgramKeys(*w, *GetParam().info);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->setZoom(fitting(*w));
    // Above 100 % the later change to 100 and back is a real change of zoom, which the help window
    // has to follow.
    ASSERT_GT(w->zoom(), 100);
    QTest::keyClick(w.get(), Qt::Key_F1);
    QTextBrowser* help = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && qobject_cast<QTextBrowser*>(t)) help = qobject_cast<QTextBrowser*>(t);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    auto expectHelpOnScreen = [&](const char* what) {
        EXPECT_TRUE(avail.contains(help->frameGeometry()))
            << GetParam().info->name << " help " << what << ": " << help->frameGeometry().x() << ","
            << help->frameGeometry().y() << " " << help->frameGeometry().width() << "x"
            << help->frameGeometry().height();
    };
    expectHelpOnScreen("opened");
    // With an area starting at 0,0 the corner is 1023 - 300 = 723 and 767 - 250 = 517. A help
    // window 640 wide would reach far past the right edge from there, so it passes only if it is
    // moved back.
    const QPoint corner = avail.bottomRight() - QPoint(300, 250);
    help->move(corner);
    QTest::keyClick(help, Qt::Key_Plus, Qt::ControlModifier);
    expectHelpOnScreen("after Ctrl++");
    help->move(corner);
    // Going down first matters: the window already has the fitting zoom, and setting the same
    // value again would give the help nothing to follow.
    w->setZoom(100);
    w->setZoom(fitting(*w));
    expectHelpOnScreen("following the program's zoom");
    help->move(corner);
    QTest::keyClick(help, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(help->size(), QSize(640, 600));
    expectHelpOnScreen("after Ctrl+0");
    help->close();
}

INSTANTIATE_TEST_SUITE_P(ThreeWindows, Projector, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& p) { return std::string(p.param.info->title); });

}  // namespace
