// The shared table of cases (cases.json) played on the real desktop windows:
// each sequence on a fresh window at 100 %, with real clicks at the controls'
// centers, typing after a click and Ctrl+A, Tab and Shift+Tab, list entries
// clicked where they show. After every step the readouts are read (field
// texts, the lamps' colors at their centers, the control with the focus) and
// checked against the table where it pins them; at each "pixels" step and at
// the end the drawings' device pixels are taken.
//
// What the desktop shows is written for the browser's test to compare with,
// into RFL_CASES_OUT (default: shared-cases/ in the build folder):
//   PROGRAM/SEQUENCE.json            the readouts after every step
//   PROGRAM/SEQUENCE-STEP-SURFACE.png the surface's pixels as the screen shows
//                                     them, its frame included, RGBA; the pixels
//                                     of text boxes are transparent (alpha 0):
//                                     text is drawn by each shell's own font
//                                     engine and may differ in antialiasing.
#include "form.h"
#include "help.h"
#include "orbisk_program.h"
#include "orbisk_window.h"
#include "surface.h"
#include "surface_painter.h"
#include "travel_program.h"
#include "travel_window.h"
#include "vantrel_program.h"
#include "vantrel_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using common::Surface;

// Text boxes grow by this many device pixels on every side, and by an eighth
// of their width more on the right: the browser's glyphs of the same font
// fall within a pixel or two of the desktop's, and its unhinted advances make
// a long text a little wider.
constexpr int kTextMargin = 2;

QJsonObject loadTable() {
    QFile f(QStringLiteral(RFL_CASES_JSON));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

const QJsonObject& table() {
    static const QJsonObject t = loadTable();
    return t;
}

struct Case {
    std::string program;
    int sequence;
    std::string name;
};

// How a case shows in the test's list.
void PrintTo(const Case& c, std::ostream* os) { *os << c.program << ": " << c.name; }

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (const char* program : {"vantrel", "orbisk", "travel"}) {
        const QJsonArray seqs = table()[program].toObject()["sequences"].toArray();
        for (int i = 0; i < seqs.size(); ++i)
            out.push_back({program, i, seqs[i].toObject()["name"].toString().toStdString()});
    }
    return out;
}

// "open and short terminations" -> "open_and_short_terminations": the
// sequence's name in file and test names.
std::string slug(const std::string& name) {
    std::string s;
    for (char c : name) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return s;
}

QString outDir() {
    const QByteArray env = qgetenv("RFL_CASES_OUT");
    return env.isEmpty() ? QStringLiteral(RFL_CASES_DEFAULT_OUT) : QString::fromLocal8Bit(env);
}

std::unique_ptr<common::Form> makeWindow(const std::string& program) {
    if (program == "vantrel") return std::make_unique<vantrel::VantrelWindow>();
    if (program == "orbisk") return std::make_unique<orbisk::OrbiskWindow>();
    return std::make_unique<travel::TravelWindow>();
}

// The device pixels that text may have touched: each Print of the record,
// placed as the raster places it, in the surface's font at the device scale.
std::vector<QRect> textBoxes(const Surface& s, QSize device) {
    std::vector<QRect> boxes;
    common::Mapping map;
    for (const common::Entry& e : s.record().entries()) {
        if (e.dead) continue;
        if (const auto* scale = std::get_if<common::ScaleOp>(&e.op)) {
            map = {scale->x1, scale->y1, device.width() / (double(scale->x2) - scale->x1),
                   device.height() / (double(scale->y2) - scale->y1)};
        } else if (const auto* text = std::get_if<common::TextOp>(&e.op)) {
            const QFontMetrics fm(common::printFont(s.font(), text->bold, s.deviceScale()));
            const QSize extent = fm.size(Qt::TextSingleLine, QString::fromStdString(text->text));
            const int x = int(std::floor(map.x(text->x))), y = int(std::floor(map.y(text->y)));
            const int w = extent.width() + 2, h = extent.height() + 2;
            boxes.emplace_back(QPoint(x - kTextMargin, y - kTextMargin),
                               QPoint(x + w + kTextMargin + w / 8, y + h + kTextMargin));
        }
    }
    return boxes;
}

// The surface as the screen shows it (its frame, when it has one, around
// the drawing), as RGBA, its text boxes transparent.
QImage maskedPixels(Surface& s) {
    QImage image = s.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    const QSize drawing = s.deviceImage().size();
    const QPoint inside((image.width() - drawing.width()) / 2, (image.height() - drawing.height()) / 2);
    for (const QRect& box : textBoxes(s, drawing)) {
        const QRect r = box.translated(inside).intersected(QRect(inside, drawing));
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            std::fill(line + r.left(), line + r.right() + 1, 0u);
        }
    }
    return image;
}

class SharedCases : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_FALSE(table().isEmpty()) << "no case table at " << RFL_CASES_JSON;
        const Case& c = GetParam();
        programCases = table()[QString::fromStdString(c.program)].toObject();
        sequence = programCases["sequences"].toArray()[c.sequence].toObject();
        window = makeWindow(c.program);
        if (auto* t = qobject_cast<travel::TravelWindow*>(window.get())) travel = t;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();  // Activate
        // A zoomed sequence plays at its zoom step, the window grown and its drawings drawn anew.
        if (const int zoom = sequence["zoom"].toInt(100); zoom != 100) {
            window->setZoom(zoom);
            QApplication::processEvents();
            ASSERT_EQ(window->zoom(), zoom) << "the screen does not hold the window at " << zoom << " %";
        }
        dir = outDir() + "/" + QString::fromStdString(c.program);
        ASSERT_TRUE(QDir().mkpath(dir));
    }

    QWidget* control(const QString& name) {
        QWidget* w = window->findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
        return w;
    }

    void click(const QString& name) {
        if (QWidget* w = control(name)) QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    void play(const QJsonArray& action) {
        const QString what = action[0].toString();
        if (what == "click" || what == "tap") {
            click(action[1].toString());
        } else if (what == "type" || what == "tapType") {
            auto* f = qobject_cast<QLineEdit*>(control(action[1].toString()));
            ASSERT_NE(f, nullptr) << "not a field: " << action[1].toString().toStdString();
            QTest::mouseClick(f, Qt::LeftButton, {}, f->rect().center());
            if (what == "type") {
                QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            } else {
                // The on-screen keyboard's way: to the end, and each character rubbed out.
                QTest::keyClick(f, Qt::Key_End);
                for (qsizetype n = f->text().size(); n > 0; --n) QTest::keyClick(f, Qt::Key_Backspace);
            }
            QTest::keyClicks(f, action[2].toString());
        } else if (what == "key") {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr) << "no focus for " << action[1].toString().toStdString();
            if (action[1].toString() == "Tab") QTest::keyClick(f, Qt::Key_Tab);
            else QTest::keyClick(f, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (what == "choose") {
            auto* list = qobject_cast<QListWidget*>(control(action[1].toString()));
            ASSERT_NE(list, nullptr);
            const auto items = list->findItems(action[2].toString(), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << action[2].toString().toStdString();
            list->scrollToItem(items[0]);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        } else if (what == "run") {
            ASSERT_NE(travel, nullptr) << "a run outside Travel";
            // The paced run: every frame on the desktop's clock.
            ASSERT_TRUE(QTest::qWaitFor([this] { return !travel->animating(); }, 30000));
        } else if (what != "pixels") {
            FAIL() << "unknown step " << what.toStdString();
        }
        QApplication::processEvents();
    }

    // The readouts now: the fields' texts, the lamps' colors at their centers,
    // the name of the control with the focus.
    QJsonObject readouts() {
        QJsonObject texts;
        for (const QJsonValue& v : programCases["readouts"].toArray())
            if (auto* f = qobject_cast<QLineEdit*>(control(v.toString()))) {
                texts[v.toString()] = f->text();
            }
        QJsonObject lamps;
        for (const QJsonValue& v : programCases["lamps"].toArray()) {
            QWidget* lamp = control(v.toString());
            if (!lamp) continue;
            const QImage image = lamp->grab().toImage();
            const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
            lamps[v.toString()] = QString("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
        }
        QWidget* f = QApplication::focusWidget();
        return {{"texts", texts}, {"lamps", lamps}, {"focus", f ? f->objectName() : QString()}};
    }

    void savePixels(int step) {
        for (const QJsonValue& v : programCases["surfaces"].toArray()) {
            auto* s = qobject_cast<Surface*>(control(v.toString()));
            ASSERT_NE(s, nullptr);
            const QString file = QString("%1/%2-%3-%4.png")
                                     .arg(dir, QString::fromStdString(slug(GetParam().name)))
                                     .arg(step)
                                     .arg(v.toString());
            ASSERT_TRUE(maskedPixels(*s).save(file)) << file.toStdString();
        }
    }

    QJsonObject programCases, sequence;
    std::unique_ptr<common::Form> window;
    travel::TravelWindow* travel = nullptr;
    QString dir;
};

TEST_P(SharedCases, PlaysOnTheDesktopWindow) {
    const QJsonArray steps = sequence["steps"].toArray();
    QJsonArray record;
    for (int i = 0; i < steps.size(); ++i) {
        const QJsonObject step = steps[i].toObject();
        const QJsonArray action = step["do"].toArray();
        ASSERT_NO_FATAL_FAILURE(play(action));
        const QJsonObject now = readouts();
        const QJsonObject expect = step["expect"].toObject();
        for (auto it = expect.begin(); it != expect.end(); ++it)
            EXPECT_EQ(now["texts"].toObject()[it.key()].toString().toStdString(), it.value().toString().toStdString())
                << "step " << i << " (" << QJsonDocument(action).toJson(QJsonDocument::Compact).toStdString()
                << "): " << it.key().toStdString();
        QJsonObject entry = now;
        entry["step"] = i;
        entry["do"] = action;
        entry["pixels"] = action[0].toString() == "pixels" || i == steps.size() - 1;
        record.append(entry);
        if (entry["pixels"].toBool()) {
            ASSERT_NO_FATAL_FAILURE(savePixels(i));
        }
    }
    QFile out(QString("%1/%2.json").arg(dir, QString::fromStdString(slug(GetParam().name))));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QJsonDocument(record).toJson());
}

// What a screen reader says a control is: its accessible name, or a
// button's caption where it has none.
QString spokenName(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

// Each window as the browser's page is to show it: its caption and client
// size, every control's place and size in pixels at 100 % with its
// accessible name, the order Tab takes through them, the About text and the
// help window's title. Written as
// PROGRAM/window.json.
TEST(SharedWindows, DescribeTheDesktopWindows) {
    for (const char* program : {"vantrel", "orbisk", "travel"}) {
        std::unique_ptr<common::Form> window = makeWindow(program);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        QJsonArray controls;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->parentWidget() != window.get()) continue;
            const QRect r = w->geometry();
            const char* kind = qobject_cast<QLineEdit*>(w)      ? "field"
                               : qobject_cast<QListWidget*>(w)  ? "list"
                               : qobject_cast<Surface*>(w)      ? "surface"
                               : w->inherits("QAbstractButton") ? "button"
                               : w->inherits("QLabel")          ? "label"
                                                                : "lamp";
            controls.append(QJsonObject{{"name", w->objectName()},
                                        {"kind", kind},
                                        {"x", r.x()},
                                        {"y", r.y()},
                                        {"width", r.width()},
                                        {"height", r.height()},
                                        {"visible", w->isVisible()},
                                        {"accessibleName", spokenName(w)}});
        }
        QJsonArray tabs;
        for (QWidget* w : window->tabOrder()) tabs.append(w->objectName());
        const common::ProgramInfo& info = std::string(program) == "vantrel"  ? vantrel::kProgram
                                          : std::string(program) == "orbisk" ? orbisk::kProgram
                                                                             : travel::kProgram;
        QTextDocument aboutText;
        aboutText.setHtml(common::aboutText(info, window->windowTitle()));
        const QJsonObject about{{"caption", window->windowTitle()},
                                {"about", aboutText.toPlainText()},
                                {"helpTitle", QStringLiteral("%1 Help").arg(QString::fromUtf8(info.title))},
                                {"width", window->width()},
                                {"height", window->height()},
                                {"controls", controls},
                                {"tabOrder", tabs}};
        const QString dir = outDir() + "/" + program;
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile out(dir + "/window.json");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(about).toJson());
        EXPECT_GT(controls.size(), 5) << program;
        EXPECT_GT(tabs.size(), 3) << program;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SharedCases, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return info.param.program + "_" + slug(info.param.name);
                         });

}  // namespace
