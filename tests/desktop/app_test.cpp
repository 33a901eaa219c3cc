// The programs' shell: command line, version, remembered zoom, light palette,
// help pages, icons, the About box, F1 and Ctrl+Q on a window.
#include "app.h"
#include "form.h"
#include "help.h"
#include "palette.h"
#include "pictures.h"
#include "program.h"
#include "orbisk_program.h"
#include "travel_program.h"
#include "vantrel_program.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace {

using common::CommandLine;
using common::ProgramInfo;

// --- command line -----------------------------------------------------------

struct ParseCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique and made of letters, digits and underscores.
    const char* name;
    QStringList arguments;  // after the program name
    // False for help, version and errors alike; status tells them apart, 0 for the first two and 2
    // for a wrong command line.
    bool run;
    int status;
    // 0 means that no zoom was given, which startZoom() takes as leave to use the remembered one.
    int zoom;
    const char* output;  // a part of standard output, "" for none
    const char* error;   // standard error exactly
};

class CommandLineTest : public testing::TestWithParam<ParseCase> {};

// The program's name is put in front because the parser expects the whole argument list, as main()
// receives it.
TEST_P(CommandLineTest, Parses) {
    const ParseCase& c = GetParam();
    const CommandLine line =
        common::parseCommandLine(QStringList{QStringLiteral("vantrel")} + c.arguments, vantrel::kProgram);
    EXPECT_EQ(line.run, c.run);
    EXPECT_EQ(line.status, c.status);
    EXPECT_EQ(line.zoom, c.zoom);
    // Every string contains the empty one, so a case without output needs its own check that
    // nothing was written.
    if (*c.output) EXPECT_TRUE(line.output.contains(QString::fromUtf8(c.output))) << line.output.toStdString();
    else EXPECT_TRUE(line.output.isEmpty()) << line.output.toStdString();
    EXPECT_EQ(line.error.toStdString(), c.error);
}

const char* const kBadZoom7 = "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not '7'; see --help\n";

// Each wrong command line yields one message, for the first fault: --bogus wins over the --help
// after it, and --colour red complains of the option but not of red. In the last two cases the
// value after -platform or -style must not be taken for an unexpected argument.
INSTANTIATE_TEST_SUITE_P(
    Shell, CommandLineTest,
    testing::Values(
        ParseCase{"nothing", {}, true, 0, 0, "", ""},
        ParseCase{"help", {"--help"}, false, 0, 0, "Usage: vantrel [--zoom PERCENT]", ""},
        ParseCase{"shortHelp", {"-h"}, false, 0, 0, "--version", ""},
        ParseCase{"version", {"--version"}, false, 0, 0, "vantrel 1.0\n", ""},
        ParseCase{"zoom150", {"--zoom", "150"}, true, 0, 150, "", ""},
        ParseCase{"zoomEquals", {"--zoom=300"}, true, 0, 300, "", ""},
        ParseCase{"zoom100", {"--zoom", "100"}, true, 0, 100, "", ""},
        ParseCase{"singleDashZoom", {"-zoom", "125"}, true, 0, 125, "", ""},
        ParseCase{"zoomNotAStep", {"--zoom", "7"}, false, 2, 0, "", kBadZoom7},
        ParseCase{"zoomBetweenSteps",
                  {"--zoom", "175"},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not '175'; see --help\n"},
        ParseCase{"zoomText",
                  {"--zoom", "big"},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not 'big'; see --help\n"},
        // The digits of a step only: nothing around them, no sign, no leading zero.
        ParseCase{"zoomLeadingBlank",
                  {"--zoom", " 150"},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not ' 150'; see --help\n"},
        ParseCase{"zoomPlus",
                  {"--zoom", "+150"},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not '+150'; see --help\n"},
        ParseCase{"zoomLeadingZero",
                  {"--zoom=0150"},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not '0150'; see --help\n"},
        ParseCase{"zoomTrailingBlank",
                  {"--zoom", "150 "},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: --zoom takes one of 100, 125, 150, 200, 250, 300, not '150 '; see --help\n"},
        ParseCase{
            "zoomWithoutValue", {"--zoom"}, false, 2, 0, "", "vantrel: missing value after '--zoom'; see --help\n"},
        ParseCase{"unknownShort", {"-x"}, false, 2, 0, "", "vantrel: unknown option 'x'; see --help\n"},
        ParseCase{
            "unknownLong", {"--colour", "red"}, false, 2, 0, "", "vantrel: unknown option 'colour'; see --help\n"},
        ParseCase{"unknownBeforeHelp",
                  {"--bogus", "--help"},
                  false,
                  2,
                  0,
                  "",
                  "vantrel: unknown option 'bogus'; see --help\n"},
        ParseCase{"argument", {"file.txt"}, false, 2, 0, "", "vantrel: unexpected argument 'file.txt'; see --help\n"},
        // QApplication's own options stay its business.
        ParseCase{"qtPlatform", {"-platform", "offscreen", "--zoom", "200"}, true, 0, 200, "", ""},
        ParseCase{"qtStyle", {"-style", "windows", "-reverse"}, true, 0, 0, "", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(Shell, EachProgramNamesItselfInVersionAndHelp) {
    // The expected texts are built from each ProgramInfo, so a message with another program's name
    // written into it would fail for two of the three.
    for (const ProgramInfo* p : {&vantrel::kProgram, &orbisk::kProgram, &travel::kProgram}) {
        const QString name = QString::fromLatin1(p->name);
        EXPECT_EQ(common::parseCommandLine({name, QStringLiteral("--version")}, *p).output,
                  name + QStringLiteral(" 1.0\n"));
        const QString help = common::parseCommandLine({name, QStringLiteral("--help")}, *p).output;
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: ") + name)) << help.toStdString();
        EXPECT_TRUE(help.contains(QString::fromLatin1(p->summary))) << help.toStdString();
        EXPECT_EQ(common::parseCommandLine({name, QStringLiteral("-q")}, *p).error,
                  name + QStringLiteral(": unknown option 'q'; see --help\n"));
    }
}

TEST(Shell, VersionIsTheProjectVersion) {
    // The expected version comes from the build, whereas the command line and About tests spell
    // out 1.0. A new project version therefore means changing those texts too.
    EXPECT_EQ(common::programVersion(), QStringLiteral(RFL_TEST_PROJECT_VERSION));
}

// --- remembered zoom --------------------------------------------------------

constexpr common::ControlRow kTable[] = {
    {"Caption", common::Kind::Label, "Words", 120, 120, 1500, 255, 1, qRgb(255, 255, 255), common::Bold},
    {"Field", common::Kind::TextField, "20.0", 1800, 120, 735, 285, 0, qRgb(224, 224, 224), common::Centered},
};
// Together with kTable this makes a small window of one label and one field for the tests below.
// The field's grey of 224 and the white ground are checked again in the palette test.
constexpr common::WindowRow kFormSpec{"Shell test window", qRgb(255, 255, 255), 3000, 1000, false};

// Settings in a directory of the test's own, never the user's: the programs'
// configuration folder, and QSettings' (which must read the same file).
class ZoomMemory : public testing::Test {
protected:
    // The old environment is saved before it is overwritten, so that TearDown can put it back.
    // Both redirections are needed: the variable steers the programs' own lookup of the folder,
    // setPath() steers QSettings, and setPath() affects only QSettings objects made afterwards.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedHome = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void TearDown() override {
        // QSettings offers no way to ask for its earlier path, so it is pointed at a neutral
        // folder. The test's own directory disappears with the fixture, and later tests must still
        // not reach the user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::temp().filePath(QStringLiteral("rfl-none")));
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("HOME", savedHome);
    }
    QByteArray savedConfig, savedHome;
    // Writes past rememberZoom(), which drops values that are no zoom step. Only so can a test put
    // a bad value where rememberedZoom() will find it.
    static void store(const ProgramInfo& p, const QVariant& v) {
        QSettings(QStringLiteral("rflineteaching"), QString::fromLatin1(p.name)).setValue(QStringLiteral("zoom"), v);
    }
    // Each test gets a fresh fixture and with it an empty directory, so no zoom carries over from
    // one test to the next.
    QTemporaryDir dir;
};

TEST_F(ZoomMemory, RememberedPerProgramInTheTestDirectory) {
    EXPECT_EQ(common::rememberedZoom(vantrel::kProgram), 100);
    common::rememberZoom(vantrel::kProgram, 150);
    common::rememberZoom(travel::kProgram, 250);
    EXPECT_EQ(common::rememberedZoom(vantrel::kProgram), 150);
    // Two other programs have stored a zoom by now; Orbisk still gets the default of 100, which
    // shows that the values are kept apart.
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 100);
    EXPECT_EQ(common::rememberedZoom(travel::kProgram), 250);
    // Opened with plain QSettings under the same organization and program name, to show that the
    // file lies in the test's directory and nowhere else.
    const QSettings written(QStringLiteral("rflineteaching"), QStringLiteral("vantrel"));
    EXPECT_TRUE(written.fileName().startsWith(dir.path())) << written.fileName().toStdString();
    EXPECT_TRUE(QFile::exists(written.fileName()));
}

TEST_F(ZoomMemory, ANonStepIsNeitherKeptNorRead) {
    common::rememberZoom(orbisk::kProgram, 200);
    // 175 lies between the steps 150 and 200. It is neither rounded nor stored, and the earlier
    // 200 stays in place.
    common::rememberZoom(orbisk::kProgram, 175);
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 200);
    // Each value replaces the 200 stored above, so the answer 100 is the fallback for an unusable
    // entry: too small, not a number, negative, or just past the step 300.
    for (const QVariant& v : {QVariant(7), QVariant(QStringLiteral("huge")), QVariant(-150), QVariant(301)}) {
        store(orbisk::kProgram, v);
        EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 100) << v.toString().toStdString();
    }
}

TEST_F(ZoomMemory, CommandLineBeforeMemory) {
    common::rememberZoom(travel::kProgram, 200);
    // A default CommandLine has zoom 0, so the remembered 200 is used. With 125 given, that wins
    // over the 200, and a program with neither starts at 100.
    CommandLine line;
    EXPECT_EQ(common::startZoom(line, travel::kProgram), 200);
    line.zoom = 125;
    EXPECT_EQ(common::startZoom(line, travel::kProgram), 125);
    line.zoom = 0;
    EXPECT_EQ(common::startZoom(line, vantrel::kProgram), 100);
}

TEST_F(ZoomMemory, WindowOpensAtTheZoomGivenAndTheCommandLineZoomIsNotKept) {
    common::rememberZoom(vantrel::kProgram, 100);
    common::Form form(kFormSpec, kTable);
    // The opening zoom is applied to the window without counting as a choice of the user; if it
    // did, the memory would read 150 below.
    common::installProgram(form, vantrel::kProgram, 150);
    EXPECT_EQ(form.zoom(), 150);
    EXPECT_EQ(common::rememberedZoom(vantrel::kProgram), 100);

    common::Form plain(kFormSpec, kTable);
    common::installProgram(plain, vantrel::kProgram, 100);
    EXPECT_EQ(plain.zoom(), 100);
}

TEST_F(ZoomMemory, ZoomChosenInTheWindowIsKept) {
    common::Form form(kFormSpec, kTable);
    // The signal is looked up by name at run time, so a Form without it skips this test instead of
    // failing to compile.
    if (form.metaObject()->indexOfSignal("zoomChanged(int)") < 0) GTEST_SKIP() << "the window reports no zoom changes";
    common::installProgram(form, orbisk::kProgram, 100);
    // The zoom is stored as soon as it changes, with no need to close the window. The second
    // change shows that a later choice replaces the earlier one.
    form.setZoom(200);
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 200);
    form.setZoom(125);
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 125);
    EXPECT_EQ(common::rememberedZoom(vantrel::kProgram), 100);
}

// --- look -------------------------------------------------------------------

TEST(Shell, LightPaletteIsTheStandardLightLook) {
    // The look the windows have always had: Fusion's own light palette.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // create() returns null for a style it does not know, and the next line dereferences the
    // result.
    ASSERT_TRUE(fusion);
    const QPalette expected = fusion->standardPalette();
    const QPalette light = common::lightPalette();
    for (int g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            EXPECT_EQ(light.color(group, role).rgba(), expected.color(group, role).rgba())
                << "group " << g << " role " << r;
            // Every role set: nothing is left for a desktop theme to fill in.
            EXPECT_TRUE(light.isBrushSet(group, role)) << "group " << g << " role " << r;
        }
}

TEST(Shell, FormTakesNoColorFromTheApplicationPalette) {
    const QPalette saved = QApplication::palette();
    // QPalette derives the remaining roles from this dark button color, so a role the form failed
    // to set would probably show up dark.
    QPalette dark(QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    {
        // The form lives in a block of its own: it is built under the dark palette and gone before
        // the old one returns. The palette belongs to the whole application and would otherwise
        // leak into later tests.
        common::Form form(kFormSpec, kTable);
        const QLabel* caption = form.require<QLabel>("Caption");
        EXPECT_EQ(caption->palette().color(QPalette::WindowText).rgb(), qRgb(0, 0, 0));
        EXPECT_EQ(form.require<common::TextField>("Field")->palette().color(QPalette::Text).rgb(), qRgb(0, 0, 0));
        EXPECT_EQ(form.require<common::TextField>("Field")->palette().color(QPalette::Base).rgb(), qRgb(224, 224, 224));
        EXPECT_EQ(form.palette().color(QPalette::Window).rgb(), qRgb(255, 255, 255));
        // Neither the window row nor the table names a highlight color, so this one has to come
        // from the form's own light palette.
        EXPECT_EQ(form.palette().color(QPalette::Highlight).rgb(), qRgb(0x30, 0x8c, 0xc6));
    }
    QApplication::setPalette(saved);
}

// --- help, icons, About -----------------------------------------------------

struct HelpCase {
    const ProgramInfo* program;
    // Compared with the page's HTML source, not with its rendered text. Entities and tags must be
    // written as in the page, and a phrase broken over two source lines would not be found.
    std::vector<const char*> words;  // what the page must explain
};

// The Vantrel and Orbisk pages share one worked example: 14.6 cm of a 50 cm wavelength is 14.6 /
// 50 = 0.292, and from R = 10.497 that rotation gives 96.2 and 110.3, the sign depending on the
// direction. Changed figures on one page need the same change on the other and in this table.
TEST(Shell, HelpPagesExplainEachProgramsWords) {
    const HelpCase cases[] = {
        {&vantrel::kProgram,
         {"MeterOff", "Infinite", "Off Scale", "Store Reference", "Decrease Meter Gain", "half a wavelength",
          "SWR of an unknown load", "(Z&nbsp;&minus;&nbsp;Z<sub>0</sub>)&nbsp;/&nbsp;(Z&nbsp;+&nbsp;Z<sub>0</sub>)",
          "Max", "Min", "WN3", "Load 01",
          // exercise 3 worked through: which way to turn and what to type into Orbisk
          "<b>Rot. to Load</b>", "<b>10.497</b>", "<b>0.292</b>", "<b>96.2</b> and <b>110.3</b>",
          "gives 96.2 and &minus;110.3: the conjugate"}},
        {&orbisk::kProgram,
         {"Infinite", "open", "Starting Marker", "Ending Marker", "Rotated Impedance", "quarter-wave transformer",
          "Rot. to Gen.", "Rot. to Load", "Full S.C.", "4&pi;&middot;l/&lambda;", "VSWR", "R = 10.497",
          "0.292 (14.6&nbsp;cm of a 50&nbsp;cm wavelength)", "rotated impedance 96.2 and 110.3",
          "96.2 and &minus;110.3, the conjugate"}},
        {&travel::kProgram,
         {"Infinite", "Undefined", "incident wave", "reflected wave", "standing wave", "Plot Total Waveform?",
          "Plot SWR Pattern?", "# Reps. (1-2)", "Speed (1-3)", "SWR ="}},
    };
    for (const HelpCase& c : cases) {
        QFile page(common::helpResource(*c.program));
        // Resources register when the shell first runs; the icon does that.
        (void)common::programIcon(*c.program);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        // The closing tag is left out, so the heading may go on after the title.
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>%1").arg(QString::fromLatin1(c.program->title))));
        for (const char* w : c.words) EXPECT_TRUE(html.contains(QString::fromUtf8(w))) << c.program->name << ": " << w;
    }
}

TEST(Shell, HelpPictureLoads) {
    (void)common::programIcon(vantrel::kProgram);
    // An SVG that is missing or cannot be decoded gives a null image of size 0 x 0, so the size
    // check covers loading as well.
    const QImage picture(QStringLiteral(":/help/images/standing-wave.svg"));
    EXPECT_EQ(picture.size(), QSize(560, 220));
}

TEST(Shell, IconsDrawFromTheirSvg) {
    for (const ProgramInfo* p : {&vantrel::kProgram, &orbisk::kProgram, &travel::kProgram}) {
        const QIcon icon = common::programIcon(*p);
        ASSERT_FALSE(icon.isNull()) << p->name;
        // Converted to a known format with alpha, because the count below depends on each pixel's
        // opacity.
        const QImage image = icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(48, 48)) << p->name;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        // More than a quarter of the area, 576 of 2304 pixels, must be more than half opaque. This
        // catches an icon that loads but draws nothing.
        EXPECT_GT(opaque, 48 * 48 / 4) << p->name;
    }
}

TEST(Shell, AboutTellsNameVersionLicenseAndTheThreePrograms) {
    const QString text = common::aboutText(orbisk::kProgram);
    for (const char* w : {"Orbisk 1.0", "Smith-chart calculator", "MIT License", "Vantrel", "Travel", "Copyright"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(w))) << w;
}

// --- the program of a window -----------------------------------------------

// Each window answers for the program installed on it, also beside another
// program's window in the same process; a window of no program has none, and
// its help and About ask for nothing.
TEST(Shell, EachWindowKnowsItsOwnProgram) {
    common::Form measuring(kFormSpec, kTable), chart(kFormSpec, kTable), bare(kFormSpec, kTable);
    common::installProgramKeys(measuring, vantrel::kProgram);
    common::installProgramKeys(chart, orbisk::kProgram);
    // Asked through a field inside the window, programOf() has to find the program of the window
    // around it.
    EXPECT_EQ(common::programOf(measuring.require<QWidget>("Field")), &vantrel::kProgram);
    EXPECT_EQ(common::programOf(&chart), &orbisk::kProgram);
    EXPECT_EQ(common::programOf(&bare), nullptr);
    EXPECT_EQ(common::defaultFileName(measuring, common::PictureFormat::Png), "vantrel-window.png");
    EXPECT_EQ(common::defaultFileName(chart, common::PictureFormat::Png), "orbisk-window.png");
    // showHelp() and showAbout() return nothing to check, so the number of top-level widgets tells
    // whether either of them opened a window.
    const int before = QApplication::topLevelWidgets().size();
    common::showHelp(&bare);
    common::showAbout(&bare);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

// --- keys on a window -------------------------------------------------------

class ProgramKeys : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<common::Form>(kFormSpec, kTable);
        common::installProgramKeys(*form, travel::kProgram);
        form->show();
        // Key presses reach a window's shortcuts only while it is active, so every test of this
        // fixture starts from an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Matches by Qt class name, subclasses included. Hidden windows are left out, so one that was
    // closed but not yet deleted does not count.
    static QList<QWidget*> shown(const char* type) {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(type)) found << w;
        return found;
    }
    // Held by pointer so that a test can destroy the window midway, as the F1 test does.
    std::unique_ptr<common::Form> form;
};

TEST_F(ProgramKeys, F1OpensOneHelpWindowOnTheProgramsPage) {
    EXPECT_TRUE(shown("QTextBrowser").isEmpty());
    // Sent to the field rather than to the window: F1 must work while the user is typing in a
    // control.
    QTest::keyClick(form->require<common::TextField>("Field"), Qt::Key_F1);
    QList<QWidget*> help = shown("QTextBrowser");
    ASSERT_EQ(help.size(), 1);
    auto* browser = qobject_cast<QTextBrowser*>(help.first());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Travel Help"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("standing wave")));
    EXPECT_FALSE(browser->windowIcon().isNull());
    EXPECT_FALSE(browser->isModal());
    // Not modal: the program's window still takes input.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->isEnabled());

    // Again: the same window, not a second one.
    form->activateWindow();
    // The help window may have taken the focus, so the program's window must be active again
    // before the second F1.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    // Compares the pointers, so a closed and newly made help window would fail just as a second
    // one would.
    EXPECT_EQ(shown("QTextBrowser"), help);
    // It goes with the program's window.
    QPointer<QWidget> keep(browser);
    // No events are processed between the reset and the check, so the help window must be deleted
    // together with the form and not at some later time.
    form.reset();
    EXPECT_TRUE(keep.isNull());
}

TEST_F(ProgramKeys, CtrlQClosesTheWindowAsItsCloseDoes) {
    EXPECT_FALSE(form->windowIcon().isNull());
    // The key goes to a control here too. Hiding the window would not be enough: ended() must also
    // report that the program is over.
    QTest::keyClick(form->require<common::TextField>("Field"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->ended());
}

TEST_F(ProgramKeys, CtrlQFromTheHelpWindowEndsTheProgramToo) {
    common::showHelp(form.get());
    // value(0) gives null for an empty list, so a missing help window is reported by the check
    // below instead of ending the test run.
    QWidget* help = shown("QTextBrowser").value(0);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Q, Qt::ControlModifier);
    // The key was pressed in the help window, yet it is the program's own window that must have
    // ended.
    EXPECT_TRUE(form->ended());
}

TEST_F(ProgramKeys, AboutBoxShowsTheVersionWithoutHoldingUpTheWindow) {
    common::showAbout(form.get());  // returns at once
    QList<QWidget*> boxes = shown("QMessageBox");
    ASSERT_EQ(boxes.size(), 1);
    auto* box = qobject_cast<QMessageBox*>(boxes.first());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Travel"));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Travel 1.0")));
    EXPECT_TRUE(box->text().contains(QStringLiteral("MIT License")));
    EXPECT_EQ(box->palette().color(QPalette::WindowText).rgb(), qRgb(0, 0, 0));
    // Taken before the box is accepted, as only a QPointer can tell afterwards that the object is
    // gone.
    QPointer<QMessageBox> gone(box);
    box->accept();
    QApplication::processEvents();
    // processEvents() does not carry out deferred deletions when called outside a running event
    // loop, so they are sent explicitly. The box must delete itself once closed, or each About
    // would leave one behind.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

}  // namespace
