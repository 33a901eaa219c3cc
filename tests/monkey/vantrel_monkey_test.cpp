// The Vantrel window under a seeded monkey, its line figure now and then
// replaced by a damaged or foreign file (it must draw on its built-in figure
// and go on), then ended by its Exit button.
#include "monkey.h"
#include "vantrel_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The monkey's own judgement of a field's text.
TEST(VantrelMonkey, TellsNumberTextsAndNonFiniteWords) {
    for (const char* t : {" .5", "-.25", " 20", "0.5", "-0.25", " 1E+16", "1E+16", "0", " 0"})
        EXPECT_TRUE(monkey::isNumberText(QString::fromUtf8(t))) << t;
    for (const char* t : {" 0.5", "20.0", " 1e16", "1E16", " 20 ", "abc", "20,5"})
        EXPECT_FALSE(monkey::isNumberText(QString::fromUtf8(t))) << t;
    for (const char* t : {"nan", "-NaN", "inf", "-INF", "1.#INF", "Infinity"})
        EXPECT_TRUE(monkey::spellsNonFinite(QString::fromUtf8(t))) << t;
    for (const char* t : {"Infinite", "-Infinite", "Undefined", "MeterOff", " 1E+308"})
        EXPECT_FALSE(monkey::spellsNonFinite(QString::fromUtf8(t))) << t;
}

// The monkey notices a handler that writes a non-finite word or a stray text,
// and one that does not return in time; its log shows what was typed as typed.
TEST(VantrelMonkey, NoticesANonFiniteTextAStrayTextAndASlowEvent) {
    struct Case {
        const char* written;
        int sleepMs;
        const char* fault;
    };
    const Case cases[] = {{"-nan", 0, "VSWR shows \"-nan\""},
                          {" 20.10", 0, "VSWR holds \" 20.10\""},
                          {" 1", 300, "beyond the bound of 100 ms"}};
    for (const Case& c : cases) {
        vantrel::VantrelWindow w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        monkey::Monkey m(w, 1);
        m.avoid(QStringLiteral("cmdExit"));
        m.setBoundMs(100);
        m.addEvent(QStringLiteral("fault"), 1000, [&](std::mt19937&) {
            w.control<common::TextField>("VSWR")->setText(QString::fromUtf8(c.written));
            QTest::qSleep(c.sleepMs);
            return QStringLiteral("planted \"%1%2\"");
        });
        const QString fault = m.run(50);
        EXPECT_TRUE(fault.contains(QStringLiteral("fault: planted \"%1%2\" ("))) << fault.toStdString();
        EXPECT_TRUE(fault.contains(QString::fromUtf8(c.fault))) << fault.toStdString();
        EXPECT_TRUE(fault.contains(QStringLiteral("MONKEY_SEED=1"))) << fault.toStdString();
    }
}

TEST(VantrelMonkey, RandomEventsKeepTheWindowRunningAndItsFieldsReadable) {
    const QString home = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile real(QStringLiteral(RFL_FIGURE_PATH));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray figure = real.readAll();
    // The picture files the figure may be replaced by: the real one, the fuzz
    // seeds (every bit depth, truncated, compressed, absurd sides, not a BMP), none.
    QList<QByteArray> pictures = {figure, figure.left(figure.size() / 2), figure.left(60), QByteArray()};
    for (const QFileInfo& seed : QDir(QStringLiteral(RFL_PICTURE_SEEDS)).entryInfoList(QDir::Files)) {
        QFile f(seed.filePath());
        if (f.open(QIODevice::ReadOnly)) pictures << f.readAll();
    }
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto put = [&](const QByteArray& bytes) {
        QFile f(vantrel::kFigureFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    };
    put(figure);

    auto w = std::make_unique<vantrel::VantrelWindow>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QApplication::processEvents();

    monkey::Monkey m(*w, monkey::seed(20261222));
    m.avoid(QStringLiteral("cmdExit"));
    m.addExtremes({"Freq", "PositionVar", "Emeas", "VSWR"},
                  {"incCM", "decCM", "incMM", "decMM", "Mshiftup", "Mshiftdown", "StoreRef"}, 6);
    // The lab's windows from the menu: a sweep, "Measure the load", an exercise
    // started, answered and revealed; never a file dialog, nor a hand-over
    // to an Orbisk outside the test.
    m.addMenuEvent(3, {"SaveCsv", "SavePlot", "HandOver"});
    m.addEvent(QStringLiteral("figure"), 3, [&](std::mt19937& rng) {
        const qsizetype i = std::uniform_int_distribution<qsizetype>(-1, pictures.size() - 1)(rng);
        if (i < 0) {
            QFile::remove(vantrel::kFigureFile);
            return QStringLiteral("figure file removed");
        }
        put(pictures[i]);
        return QString("figure file of %1 bytes (picture %2)").arg(pictures[i].size()).arg(i);
    });
    const QString fault = monkey::runAndExit(m, *w, "cmdExit", monkey::eventCount(2500));
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    QDir::setCurrent(home);
}

}  // namespace
