// The real Orbisk window beyond the plain chart: the menu's own entries, the
// measurement window driven by its objectNames with typing and Tab, the
// layers' pixels on and off, the blank chart on A4, and loads handed to the
// open window over its local socket.
#include "orbisk_window.h"

#include "form.h"
#include "instance.h"
#include "pictures.h"
#include "surface.h"
#include "surface_painter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr QRgb kOrange = qRgb(240, 150, 60);  // the admittance grid
constexpr QRgb kYText = qRgb(176, 80, 0);     // the admittance's point and readout
constexpr QRgb kPurple = qRgb(176, 0, 176);   // the constant-VSWR circle
constexpr QRgb kGeneratorGreen = qRgb(0, 112, 0);
constexpr QRgb kLoadRed = qRgb(160, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);

int countColor(const QImage& image, QRgb color, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (color & 0xffffff)) ++n;
    return n;
}

// Pixels of text in a color on white: smoothed text mixes the color with the
// paper, so a pixel counts where it lies between the two, at least half ink.
int countInk(const QImage& image, QRgb color, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int pc[3] = {qRed(p), qGreen(p), qBlue(p)}, cc[3] = {qRed(color), qGreen(color), qBlue(color)};
            double ink = -1;
            bool between = true;
            for (int i = 0; i < 3; ++i) {
                if (cc[i] == 255) {
                    between = between && pc[i] >= 240;
                    continue;
                }
                const double a = double(255 - pc[i]) / (255 - cc[i]);
                if (ink < 0) ink = a;
                between = between && std::fabs(a - ink) < 0.15;
            }
            if (between && ink >= 0.5) ++n;
        }
    return n;
}

class OrbiskLab : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<orbisk::OrbiskWindow>();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        sc = window->chart();
    }
    void TearDown() override { window.reset(); }

    QLineEdit* field(common::Form& form, const char* name) const { return form.require<QLineEdit>(name); }
    QString text(const char* name) const { return field(*window, name)->text(); }
    void click(common::Form& form, const char* name) {
        QTest::mouseClick(form.require<QPushButton>(name), Qt::LeftButton);
    }
    // Clicks into the field, selects what it holds and types the new text.
    void type(common::Form& form, const char* name, const QString& value) {
        QLineEdit* f = field(form, name);
        QTest::mouseClick(f, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        if (value.isEmpty()) QTest::keyClick(f, Qt::Key_Delete);
        else QTest::keyClicks(f, value);
    }
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    QPoint pixel(double x, double y) const {
        const QPointF p = sc->toPixels(float(x), float(y));
        return {int(std::floor(p.x())), int(std::floor(p.y()))};
    }
    void choose(orbisk::MenuAction action) { window->menuChosen(int(action)); }
    // Opens the measurement window and waits until it has the keyboard.
    orbisk::MeasuredLoadWindow* openMeasurement() {
        choose(orbisk::MenuAction::LoadFromMeasurement);
        orbisk::MeasuredLoadWindow* m = window->measuredLoadWindow();
        if (!m) return nullptr;
        QApplication::setActiveWindow(m);
        if (!QTest::qWaitForWindowActive(m)) return nullptr;
        return m;
    }
    // A student's session on the chart: the full chart, a load plotted and
    // rotated both ways.
    void session() {
        click(*window, "FullSC");
        type(*window, "Realvalue", "25");
        type(*window, "Imagvalue", "40");
        type(*window, "Length", "0.3");
        tab();
        click(*window, "Plot");
        click(*window, "RotatetoGen");
        click(*window, "RotatetoLoad");
    }

    std::unique_ptr<orbisk::OrbiskWindow> window;
    common::Surface* sc = nullptr;
};

TEST_F(OrbiskLab, TheMenuOffersTheMeasurementTheLayersAndTheBlankChart) {
    QStringList captions;
    for (const common::MenuItem& item : window->menuItems()) {
        captions << QString::fromStdString(item.caption);
        EXPECT_FALSE(item.checked) << item.caption << ": off at the start";
        EXPECT_TRUE(item.enabled);
    }
    EXPECT_EQ(captions, (QStringList{"Load from VSWR and minimum\u2026", "Admittance grid", "Wavelength scales",
                                     "Print blank chart\u2026"}));
    choose(orbisk::MenuAction::WavelengthScales);
    EXPECT_TRUE(window->menuItems()[2].checked);
    EXPECT_FALSE(window->menuItems()[1].checked);
}

// The layers turned on and off again leave every pixel as the same session
// draws without them; on, they add their colors and nothing else changes
// in the readouts.
TEST_F(OrbiskLab, LayersOnAddTheirDrawingAndOffLeaveEveryPixel) {
    session();
    const QImage plain = sc->userImage();
    QStringList readouts;
    for (const char* r : {"Startmarker", "Endmarker", "ZrR", "ZrI", "ValVSWR"}) readouts << text(r);
    EXPECT_EQ(countColor(plain, kOrange), 0);
    EXPECT_EQ(countInk(plain, kGeneratorGreen), 0);

    choose(orbisk::MenuAction::AdmittanceGrid);
    const QImage withY = sc->userImage();
    // The conductance circle g = 1 runs through the center and (−1, 0): the
    // resistance circle r = 1 turned half a turn, at (−0.5, ±0.5).
    EXPECT_GT(countColor(withY, kOrange, QRect(pixel(-0.5, 0.5) - QPoint(2, 2), QSize(5, 5))), 0);
    EXPECT_EQ(countColor(plain, kOrange, QRect(pixel(-0.5, 0.5) - QPoint(2, 2), QSize(5, 5))), 0);
    // The admittance of z = 0.5 + j0.8 read out in the lower left corner.
    EXPECT_GT(
        countInk(withY, kYText, QRect(QPoint(0, sc->height() * 9 / 10), QSize(sc->width() / 3, sc->height() / 10))),
        40);

    choose(orbisk::MenuAction::WavelengthScales);
    const QImage both = sc->userImage();
    // Both scales' numbers in the margin outside the rim.
    EXPECT_GT(countInk(both, kGeneratorGreen), 150);
    EXPECT_GT(countInk(both, kLoadRed), 150);
    QStringList after;
    for (const char* r : {"Startmarker", "Endmarker", "ZrR", "ZrI", "ValVSWR"}) after << text(r);
    EXPECT_EQ(after, readouts);

    choose(orbisk::MenuAction::AdmittanceGrid);
    choose(orbisk::MenuAction::WavelengthScales);
    EXPECT_TRUE(sc->userImage() == plain);
    // And at another zoom as at 100 %: drawn again from the same record.
    window->setZoom(200);
    const QImage plain200 = sc->userImage();
    choose(orbisk::MenuAction::WavelengthScales);
    choose(orbisk::MenuAction::WavelengthScales);
    EXPECT_TRUE(sc->userImage() == plain200);
}

// The measurement window, as a student fills it: VSWR, Tab, centimetres and
// the frequency; OK fills R and X and draws the construction.
TEST_F(OrbiskLab, TheMeasurementWindowFillsTheLoadAndDrawsTheConstruction) {
    choose(orbisk::MenuAction::LoadFromMeasurement);
    orbisk::MeasuredLoadWindow* m = window->measuredLoadWindow();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    EXPECT_EQ(m->windowTitle(), "Load from VSWR and minimum");
    type(*m, "MeasVSWR", "4.7633");
    tab();
    EXPECT_EQ(field(*m, "MeasZmin")->text(), " 10.497");
    EXPECT_EQ(QApplication::focusWidget(), field(*m, "MeasMinimum"));
    tab();
    EXPECT_EQ(QApplication::focusWidget(), field(*m, "MeasCm"));
    QTest::keyClicks(QApplication::focusWidget(), "39.6");
    tab();
    EXPECT_EQ(field(*m, "MeasMinimum")->text(), " .292");
    EXPECT_EQ(m->require<QLabel>("MeasMessage")->text(),
              "39.6 cm at 600 MHz is 0.792 wavelengths; whole half wavelengths off, 0.292.");
    click(*m, "MeasOK");
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(text("Realvalue"), " 96.2");
    EXPECT_EQ(text("Imagvalue"), " 110.3");
    const QImage chart = sc->userImage();
    // The constant-VSWR circle crosses the negative real axis at the minimum,
    // r = 1/VSWR, on the left; the arc runs through the bottom of the circle.
    const double rho = (4.7633 - 1) / (4.7633 + 1);
    EXPECT_GT(countColor(chart, kPurple, QRect(pixel(-rho, 0) - QPoint(3, 3), QSize(7, 7))), 0);
    EXPECT_GT(countColor(chart, kGreen, QRect(pixel(0, -rho) - QPoint(2, 2), QSize(5, 5))), 0);
    EXPECT_EQ(countColor(chart, kGreen, QRect(pixel(-rho * 0.7071, rho * 0.7071) - QPoint(2, 2), QSize(5, 5))), 0);
    // Rot. to Gen. by the same distance goes back to the minimum: 10.5 ohms.
    type(*window, "Length", "0.292");
    tab();
    click(*window, "RotatetoGen");
    EXPECT_EQ(text("ZrR"), " 10.5");
    EXPECT_EQ(text("ZrI"), " 0");
}

// Return in a field is OK with that field's check done first: centimetres
// typed and Return give the load of those centimetres; Escape puts the window away.
TEST_F(OrbiskLab, ReturnIsOKAfterTheFieldsCheckAndEscapeIsCancel) {
    orbisk::MeasuredLoadWindow* m = openMeasurement();
    ASSERT_NE(m, nullptr);
    type(*m, "MeasVSWR", "4.7633");
    type(*m, "MeasMinimum", "0.1");
    type(*m, "MeasCm", "14.6");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(field(*m, "MeasMinimum")->text(), " .292");
    EXPECT_EQ(text("Realvalue"), " 96.2");
    ASSERT_EQ(openMeasurement(), m);
    EXPECT_EQ(field(*m, "MeasVSWR")->text(), "4.7633") << "what was typed stays for the next time";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(window->isVisible());
}

// Reopened with the centimetres of the last time still there, the student
// types a VSWR and a distance in wavelengths and tabs on through the
// centimetres and the frequency: the wavelengths typed stand, the old
// centimetres go, and OK fills the load of what was typed last.
TEST_F(OrbiskLab, WavelengthsTypedAfterCentimetresStand) {
    orbisk::MeasuredLoadWindow* m = openMeasurement();
    ASSERT_NE(m, nullptr);
    type(*m, "MeasVSWR", "4.7633");
    type(*m, "MeasCm", "39.6");
    tab();
    click(*m, "MeasOK");
    ASSERT_EQ(text("Realvalue"), " 96.2");
    ASSERT_EQ(openMeasurement(), m);
    type(*m, "MeasVSWR", "2");
    tab();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "0.1");
    tab();
    tab();
    tab();
    EXPECT_EQ(field(*m, "MeasMinimum")->text(), "0.1");
    EXPECT_EQ(field(*m, "MeasCm")->text(), "");
    EXPECT_EQ(m->require<QLabel>("MeasMessage")->text(), orbisk::kWavelengthsStandText);
    click(*m, "MeasOK");
    EXPECT_EQ(text("Realvalue"), " 33.7");
    EXPECT_EQ(text("Imagvalue"), "-24.1");
    // The construction of this load alone, with the VSWR and the markers read out.
    EXPECT_EQ(text("ValVSWR"), " 2");
    EXPECT_EQ(text("Startmarker"), " 0");
    EXPECT_EQ(text("Endmarker"), " .1");
    const QImage chart = sc->userImage();
    const double old = (4.7633 - 1) / (4.7633 + 1);
    EXPECT_EQ(countColor(chart, kPurple, QRect(pixel(0, old) - QPoint(2, 2), QSize(5, 5))), 0)
        << "the first load's circle gone";
    EXPECT_GT(countColor(chart, kPurple, QRect(pixel(0, 1.0 / 3) - QPoint(2, 2), QSize(5, 5))), 0);
}

TEST_F(OrbiskLab, TheMeasurementWindowRefusesAndKeepsTheChart) {
    choose(orbisk::MenuAction::LoadFromMeasurement);
    orbisk::MeasuredLoadWindow* m = window->measuredLoadWindow();
    ASSERT_NE(m, nullptr);
    const QImage before = sc->userImage();
    type(*m, "MeasVSWR", "0.8");
    type(*m, "MeasMinimum", "0.1");
    click(*m, "MeasOK");
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->require<QLabel>("MeasMessage")->text(), orbisk::kBadVswrText);
    EXPECT_EQ(text("Realvalue"), "50");
    EXPECT_TRUE(sc->userImage() == before);
    click(*m, "MeasCancel");
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(window->isVisible()) << "closing the measurement window leaves the chart's";
}

TEST_F(OrbiskLab, TheBlankChartPrintsOnA4AsVectors) {
    const std::unique_ptr<common::Surface> blank = window->blankChart();
    const QImage image = blank->userImage();
    EXPECT_EQ(image.size(), QSize(449, 635)) << "an A4 page at the chart's scale";
    EXPECT_GT(countColor(image, qRgb(136, 136, 255)), 1000);  // the grid
    EXPECT_GT(countInk(image, kGeneratorGreen), 150);         // both scales
    EXPECT_GT(countInk(image, kLoadRed), 150);
    EXPECT_EQ(countColor(image, kOrange), 0);
    EXPECT_EQ(countColor(sc->userImage(), qRgb(136, 136, 255)), 0) << "the window's chart stays blank";

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString file = dir.filePath("blank.pdf");
    QString error;
    ASSERT_TRUE(common::printToFile(*window, blank.get(), printer, file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]")) << "A4 in points";
    EXPECT_EQ(pdf.count("/Subtype /Image"), 0) << "vectors, no picture";

    choose(orbisk::MenuAction::AdmittanceGrid);
    EXPECT_GT(countColor(window->blankChart()->userImage(), kOrange), 1000);
}

// The ink boxes of a surface's texts, in its pixels at 100 %, each with its text.
std::vector<std::pair<QRect, std::string>> inkBoxes(const common::Surface& s) {
    std::vector<std::pair<QRect, std::string>> boxes;
    common::Mapping map;
    const QSize size = s.baseInnerSize();
    for (const common::Entry& e : s.record().entries()) {
        if (e.dead) continue;
        if (const auto* scale = std::get_if<common::ScaleOp>(&e.op)) {
            map = {scale->x1, scale->y1, size.width() / (double(scale->x2) - scale->x1),
                   size.height() / (double(scale->y2) - scale->y1)};
        } else if (const auto* text = std::get_if<common::TextOp>(&e.op)) {
            const QFontMetrics fm(common::printFont(s.font(), text->bold, 1));
            const QRect ink = fm.tightBoundingRect(QString::fromStdString(text->text));
            const QPoint baseline(int(std::floor(map.x(text->x))), int(std::floor(map.y(text->y))) + fm.ascent());
            if (!ink.isEmpty()) boxes.emplace_back(ink.translated(baseline), text->text);
        }
    }
    return boxes;
}

// The blank chart's page: the chart in the middle of an A4 page (its centre
// half-way down, not in the top half), every line and label 15 mm or more
// from the paper's edges, and no two labels on top of each other (the three
// 0s at the short point apart), with the admittance grid's labels too.
TEST_F(OrbiskLab, TheBlankPageIsCentredWithMarginsAndItsLabelsApart) {
    for (bool admittance : {false, true}) {
        if (admittance) choose(orbisk::MenuAction::AdmittanceGrid);
        const std::unique_ptr<common::Surface> blank = window->blankChart();
        const QImage page = blank->userImage();
        const double pxPerMm = page.width() / 210.0;
        EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210.0, 0.002);
        const QPointF centre = blank->toPixels(0, 0);
        EXPECT_NEAR(centre.x(), page.width() / 2.0, 1);
        EXPECT_NEAR(centre.y(), page.height() / 2.0, 1);
        EXPECT_NEAR(blank->toPixels(1, 0).x() - centre.x(), 75 * pxPerMm, 1) << "the rim 75 mm from the centre";
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if ((page.pixel(x, y) & 0xffffff) != 0xffffff) ink |= QRect(x, y, 1, 1);
        EXPECT_GE(ink.left(), 15 * pxPerMm);
        EXPECT_GE(ink.top(), 15 * pxPerMm);
        EXPECT_LE(ink.right(), page.width() - 15 * pxPerMm);
        EXPECT_LE(ink.bottom(), page.height() - 15 * pxPerMm);
        EXPECT_NEAR(ink.center().y(), page.height() / 2.0, 10 * pxPerMm) << "the page's middle, not its top";
        const auto boxes = inkBoxes(*blank);
        ASSERT_GT(boxes.size(), 40u);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].first.intersects(boxes[j].first))
                    << "'" << boxes[i].second << "' and '" << boxes[j].second << "' overlap"
                    << (admittance ? " with the admittance grid" : "");
    }
}

// A load handed to the open window over its socket: filled and drawn, "ok";
// refused values answered with the reason, the window left as it was.
TEST_F(OrbiskLab, AnOpenWindowTakesLoadsOverItsSocket) {
    QTemporaryDir tmp;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString name = QStringLiteral("orbisk-lab-test");
    ASSERT_TRUE(window->listenForArguments(name));
    auto send = [&](const QByteArray& line) {
        QLocalSocket socket;
        socket.connectToServer(name);
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(line);
        socket.flush();
        while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
            QApplication::processEvents();
            socket.waitForReadyRead(20);
        }
        return socket.readLine().trimmed();
    };
    EXPECT_EQ(send("--vswr 4.7633 --min 0.292\n"), "ok");
    EXPECT_EQ(text("Realvalue"), " 96.2");
    EXPECT_EQ(text("Imagvalue"), " 110.3");
    const QImage drawn = sc->userImage();
    EXPECT_GT(countColor(drawn, kPurple), 100);
    EXPECT_EQ(send("--load 95-110j --length 0.6\n"), "ok");
    EXPECT_EQ(text("Imagvalue"), "-110");
    EXPECT_EQ(text("Length"), " .1");
    const QImage plotted = sc->userImage();
    EXPECT_EQ(send("--vswr 0.5 --min 0.1\n"),
              "orbisk: --vswr takes a standing-wave ratio of 1 or more (or Infinite), not '0.5'");
    EXPECT_EQ(text("Realvalue"), " 95");
    EXPECT_TRUE(sc->userImage() == plotted);
    // A second window finds the name taken and does not listen.
    orbisk::OrbiskWindow second;
    EXPECT_FALSE(second.listenForArguments(name));
    // The client side, as a later start uses it before any window of its
    // own: it waits for the answer, so it runs beside this window's loop.
    auto handed = std::async(std::launch::async, [&] { return common::handToRunning(name, {"--load", "50"}); });
    while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QApplication::processEvents();
    EXPECT_EQ(handed.get(), std::optional<QString>(QString()));
    EXPECT_EQ(text("Realvalue"), " 50");
    EXPECT_FALSE(common::handToRunning(QStringLiteral("orbisk-nobody"), {"--load", "50"}));
    qputenv("TMPDIR", savedTmp);
}

}  // namespace

namespace {

// A socket file left at a path, bound and closed without removing it: what
// an instance that crashed leaves.
bool leaveSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return bound;
}

// The socket folder set to one of the test's own, then put back.
class InstanceSocket : public testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    }
    void TearDown() override { saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved); }
    QTemporaryDir tmp;
    QByteArray saved;
    const QString name = QStringLiteral("orbisk-socket-test");
};

TEST_F(InstanceSocket, ALeftSocketIsTakenOverAndAnotherUsersIsLeftAlone) {
    const QString path = common::instancePath(name);
    ASSERT_EQ(path, tmp.filePath(name));
    ASSERT_TRUE(leaveSocket(path));
    // Nobody answers there: no window is filled, and a new one listens in its place.
    EXPECT_FALSE(common::handToRunning(name, {"--load", "50"}));
    {
        orbisk::OrbiskWindow w;
        EXPECT_TRUE(w.listenForArguments(name));
    }
    // Another user's socket (or anything but a socket) is neither talked to nor replaced.
    QFile::remove(path);
    ASSERT_TRUE(leaveSocket(path));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_FALSE(common::handToRunning(name, {"--load", "50"}));
        orbisk::OrbiskWindow w;
        EXPECT_FALSE(w.listenForArguments(name));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << "left where it was";
    }
    QFile::remove(path);
    {
        QFile plain(path);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(common::handToRunning(name, {"--load", "50"}));
    orbisk::OrbiskWindow w;
    EXPECT_FALSE(w.listenForArguments(name));
    EXPECT_TRUE(QFileInfo(path).isFile()) << "an ordinary file stays";
}

// A line far too long is no argument line: the window says so, changes
// nothing and keeps listening.
TEST_F(InstanceSocket, ABrokenLineChangesNothing) {
    orbisk::OrbiskWindow w;
    ASSERT_TRUE(w.listenForArguments(name));
    {
        QLocalSocket s;
        s.connectToServer(name);
        ASSERT_TRUE(s.waitForConnected(5000));
        s.write(QByteArray(common::kMaxArgumentLine + 10, 'x'));
        s.flush();
        for (int i = 0; i < 1000 && s.state() == QLocalSocket::ConnectedState; ++i) {
            QApplication::processEvents();
            s.waitForReadyRead(10);
        }
        EXPECT_NE(s.state(), QLocalSocket::ConnectedState) << "the window closes such a connection";
        EXPECT_EQ(s.readAll(), QByteArray(common::kLineTooLong) + '\n');
    }
    EXPECT_EQ(w.require<QLineEdit>("Realvalue")->text(), "50");
    QLocalSocket s;
    s.connectToServer(name);
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write("--load 75\n");
    s.flush();
    while (!s.canReadLine() && s.state() == QLocalSocket::ConnectedState) {
        QApplication::processEvents();
        s.waitForReadyRead(10);
    }
    EXPECT_EQ(s.readLine(), "ok\n");
    EXPECT_EQ(w.require<QLineEdit>("Realvalue")->text(), " 75");
}

}  // namespace
