// Zoom for a projector and pictures for worksheets, on the three real windows:
// every control follows the zoom and comes back exactly, fields keep what the
// student typed, the keys and the context menu work, and the pictures written
// hold what the window shows.
#include "orbisk_window.h"
#include "travel_window.h"
#include "vantrel_window.h"
#include "orbisk_program.h"
#include "travel_program.h"
#include "vantrel_program.h"

#include "app.h"
#include "drawing/dot_runs.h"
#include "pictures.h"
#include "surface.h"
#include "zoom.h"

#include "tiny_disk.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QSvgRenderer>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

namespace {

using common::Form;
using common::Surface;

// The small disk's page, bytes: its free space comes in whole pages.
constexpr qint64 kDiskPage = 4096;

struct WindowCase {
    const char* name;
    const common::ProgramInfo* program;  // whose menu and keys the window gets, as its program gives them
    std::function<std::unique_ptr<Form>()> make;
    const char* mainSurface;          // objectName of the drawing the window's picture entries mean
    const char* field;                // a field the student types into
    const char* label;                // a label: the window, not a drawing, lies under it
    std::function<void(Form&)> draw;  // the program's own drawing
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

void click(Form& w, const char* button) { QTest::mouseClick(w.require<QPushButton>(button), Qt::LeftButton); }

const WindowCase kWindows[] = {
    {"Vantrel", &vantrel::kProgram, [] { return std::make_unique<vantrel::VantrelWindow>(); }, "Slide", "PositionVar",
     "Label1",
     [](Form& w) {
         // Activate has drawn the carriage; a termination lights the meter and the lamps.
         auto* list = w.require<common::ListBox>("Load");
         list->setCurrentRow(6);
     }},
    {"Orbisk", &orbisk::kProgram, [] { return std::make_unique<orbisk::OrbiskWindow>(); }, "SC", "Realvalue",
     "LabelReal",
     [](Form& w) {
         click(w, "FullSC");
         click(w, "Plot");
     }},
    {"Travel", &travel::kProgram,
     [] {
         auto w = std::make_unique<travel::TravelWindow>();
         w->setPaced(false);
         return w;
     },
     "Plotbox", "magGamma", "Label4", [](Form& w) { click(w, "cmdPlot"); }},
};

// Place, size and font size of every control, by objectName.
struct Look {
    QSize window;
    std::map<QString, std::pair<QRect, int>> controls;
    std::map<QString, QImage> drawings;
};

Look lookOf(const Form& w) {
    Look look{w.size(), {}, {}};
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->parentWidget() != &w || c->objectName().isEmpty()) continue;
        look.controls[c->objectName()] = {c->geometry(), c->font().pixelSize()};
        if (auto* s = qobject_cast<Surface*>(c)) look.drawings[c->objectName()] = s->userImage();
    }
    return look;
}

class WindowPictures : public testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        window = GetParam().make();
        common::installProgramKeys(*window, *GetParam().program);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::qWait(20);  // Activate runs once the window is on the screen
        GetParam().draw(*window);
        QApplication::processEvents();
        main = window->require<Surface>(GetParam().mainSurface);
        field = window->require<common::TextField>(GetParam().field);
    }
    void TearDown() override { window.reset(); }

    // Opens the window's context menu over a point of a control and hands the
    // open menu to act, which chooses or closes; returns the menu's entries.
    QStringList contextMenu(QWidget* over, QPoint at, const std::function<void(QMenu&)>& act) {
        QStringList entries;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            opened = true;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) entries << a->text();
            act(*menu);
            if (menu->isVisible()) menu->close();
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, over->mapToGlobal(at));
        QApplication::sendEvent(over, &e);
        QApplication::processEvents();
        EXPECT_TRUE(opened) << "no menu over " << over->objectName().toStdString();
        return entries;
    }
    static QAction* entry(QMenu& menu, const char* text) {
        for (QAction* a : menu.actions())
            if (a->text() == QString::fromUtf8(text)) return a;
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }

    std::unique_ptr<Form> window;
    Surface* main = nullptr;
    common::TextField* field = nullptr;
};

TEST_P(WindowPictures, TwoHundredPercentDoublesTheWindowAndOneHundredRestoresItExactly) {
    const Look before = lookOf(*window);
    QSignalSpy changed(window.get(), &Form::zoomChanged);
    window->setZoom(200);
    EXPECT_EQ(window->zoom(), 200);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 200);
    const QSize table = window->tableSize();
    EXPECT_EQ(window->size(),
              QSize(common::zoomedPixels(table.width(), 200), common::zoomedPixels(table.height(), 200)));
    const Look zoomed = lookOf(*window);
    for (const auto& [name, place] : before.controls) {
        const auto& [rect, font] = place;
        const QRect big = zoomed.controls.at(name).first;
        // Twice the table place; a twips value that is no whole pixel rounds either way.
        EXPECT_NEAR(big.left(), 2 * rect.left(), 1) << name.toStdString();
        EXPECT_NEAR(big.top(), 2 * rect.top(), 1) << name.toStdString();
        EXPECT_NEAR(big.width(), 2 * rect.width(), 2) << name.toStdString();
        EXPECT_NEAR(big.height(), 2 * rect.height(), 2) << name.toStdString();
        // Texts twice as large, a caption that would not fit its box at that
        // size a little smaller; a drawing's text grows with the drawing itself.
        const bool drawing = qobject_cast<Surface*>(window->findChild<QWidget*>(name)) != nullptr;
        const int size = zoomed.controls.at(name).second;
        if (drawing) {
            EXPECT_EQ(size, font) << name.toStdString();
        } else {
            EXPECT_LE(size, 2 * font) << name.toStdString();
            EXPECT_GE(size, 2 * font - 2) << name.toStdString();
        }
    }
    EXPECT_EQ(zoomed.drawings.at(main->objectName()).size(), main->innerSize());

    window->setZoom(100);
    const Look after = lookOf(*window);
    EXPECT_EQ(after.window, before.window);
    EXPECT_EQ(after.controls, before.controls);
    for (const auto& [name, image] : before.drawings)
        EXPECT_TRUE(after.drawings.at(name) == image) << name.toStdString() << " drawn differently after the zoom";
    EXPECT_EQ(changed.size(), 2);
}

TEST_P(WindowPictures, FieldsKeepTextsCursorSelectionAndTheFocusAcrossTheZoom) {
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "12.5 typed");
    field->setSelection(3, 4);
    std::map<QString, QString> texts;
    for (auto* f : window->findChildren<QLineEdit*>()) texts[f->objectName()] = f->text();
    for (int percent : {150, 300, 100}) {
        window->setZoom(percent);
        for (auto* f : window->findChildren<QLineEdit*>())
            EXPECT_EQ(f->text(), texts.at(f->objectName())) << f->objectName().toStdString() << " at " << percent;
        EXPECT_EQ(field->text(), "12.5 typed");
        EXPECT_EQ(field->selectionStart(), 3);
        EXPECT_EQ(field->selectedText(), "5 ty");
        EXPECT_EQ(QApplication::focusWidget(), field) << "at " << percent;
    }
}

TEST_P(WindowPictures, CtrlPlusMinusAndZeroStepTheZoom) {
    QTest::mouseClick(field, Qt::LeftButton);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    };
    const Step steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 125},
        {Qt::Key_Equal, Qt::ControlModifier, 150},  // the + key without Shift
        {Qt::Key_Plus, Qt::ControlModifier, 200},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 250},
        {Qt::Key_Plus, Qt::ControlModifier, 300},
        {Qt::Key_Plus, Qt::ControlModifier, 300},  // the largest step stays
        {Qt::Key_Minus, Qt::ControlModifier, 250},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 200},
        {Qt::Key_0, Qt::ControlModifier, 100},
        {Qt::Key_Minus, Qt::ControlModifier, 100},  // the smallest step stays
    };
    for (const Step& s : steps) {
        QTest::keyClick(QApplication::focusWidget(), s.key, s.modifiers);
        EXPECT_EQ(window->zoom(), s.zoom) << "after key " << s.key;
    }
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_P(WindowPictures, CtrlShiftCCopiesTheMainDrawingAndCtrlCStaysTheFieldsCopy) {
    QApplication::clipboard()->clear();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), field->text());
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage copied = QApplication::clipboard()->image();
    // For a slide: twice the screen's size at 100 %, drawn as vectors.
    EXPECT_EQ(copied.size(), 2 * main->baseInnerSize());
    EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) == common::drawingImage(*main, 2));
    EXPECT_EQ(window->zoom(), 100);
    // Between, the drawing as at 200 % too.
    window->setZoom(125);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), 2 * main->baseInnerSize()) << "at 125 %";
    // At 200 % and above the pixels the screen shows.
    for (int percent : {200, 300}) {
        window->setZoom(percent);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage big = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(big == main->userImage()) << percent;
    }
}

// The copy at twice the size is the drawing itself, not its pixels enlarged:
// the vector drawing at 200 % lies where the screen's drawing at 200 % does.
TEST_P(WindowPictures, TheCopyAtTwiceTheSizeIsDrawnAtThatSize) {
    const QImage copied = common::drawingImage(*main, common::copyScale(*main));
    window->setZoom(200);
    const QImage zoomed = main->userImage();
    ASSERT_EQ(copied.size(), zoomed.size());
    const QRgb back = main->backColor() | 0xff000000u;
    int inked = 0, near = 0;
    for (int y = 1; y + 1 < zoomed.height(); ++y)
        for (int x = 1; x + 1 < zoomed.width(); ++x) {
            if (zoomed.pixel(x, y) == back) continue;
            ++inked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) found = copied.pixel(x + dx, y + dy) != back;
            near += found;
        }
    ASSERT_GT(inked, 100);
    EXPECT_GT(near, inked * 95 / 100);
}

// Saved pictures are offered under the program's and the drawing's names.
TEST_P(WindowPictures, PictureFilesAreNamedAfterTheProgramAndTheDrawing) {
    static const std::map<std::string, std::pair<const common::ProgramInfo*, std::map<QString, QString>>> kNames = {
        {"Vantrel", {&vantrel::kProgram, {{"Slide", "vantrel-line.png"}, {"Meter", "vantrel-meter.png"}}}},
        {"Orbisk", {&orbisk::kProgram, {{"SC", "orbisk-chart.png"}}}},
        {"Travel", {&travel::kProgram, {{"Plotbox", "travel-waves.png"}}}},
    };
    const auto& [program, drawings] = kNames.at(GetParam().name);
    for (const auto& [name, file] : drawings)
        EXPECT_EQ(
            common::defaultFileName(*window->require<Surface>(name.toLatin1().constData()), common::PictureFormat::Png),
            file);
    EXPECT_EQ(common::defaultFileName(*window, common::PictureFormat::Png),
              QLatin1String(program->name) + "-window.png");
}

TEST_P(WindowPictures, TheContextMenuOffersPicturesZoomHelpAndAbout) {
    // The program's own entries (Orbisk's measurement and layers) come after the pictures.
    QStringList expected{"Copy picture", "Save picture as\u2026", "Save window as\u2026", "Print\u2026"};
    for (const common::MenuItem& item : window->menuItems()) expected << QString::fromStdString(item.caption);
    expected << QStringList{"Zoom in", "Zoom out", "Zoom", "Help", "About", "Quit"};
    // Over the main drawing, over every other drawing and over a label of the window.
    QApplication::clipboard()->clear();
    auto* label = window->require<QLabel>(GetParam().label);
    EXPECT_EQ(contextMenu(label, QPoint(2, 2), [](QMenu& m) { entry(m, "Copy picture")->trigger(); }), expected);
    EXPECT_EQ(QApplication::clipboard()->image().size(), 2 * main->baseInnerSize())
        << "the window's picture is its main drawing";
    for (Surface* s : window->findChildren<Surface*>()) {
        QApplication::clipboard()->clear();
        EXPECT_EQ(contextMenu(s, QPoint(s->width() / 2, s->height() / 2),
                              [](QMenu& m) { entry(m, "Copy picture")->trigger(); }),
                  expected);
        const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(copied == common::drawingImage(*s, 2))
            << s->objectName().toStdString() << ": the drawing under the mouse";
    }
    // The zoom steps and Fit to screen.
    QStringList steps;
    contextMenu(label, QPoint(2, 2), [&](QMenu& m) {
        QMenu* zoom = entry(m, "Zoom")->menu();
        ASSERT_NE(zoom, nullptr);
        for (QAction* a : zoom->actions())
            if (!a->isSeparator()) steps << a->text();
        for (QAction* a : zoom->actions())
            if (a->text() == "150 %") a->trigger();
    });
    EXPECT_EQ(steps, QStringList({"100 %", "125 %", "150 %", "200 %", "250 %", "300 %", "Fit to screen"}));
    EXPECT_EQ(window->zoom(), 150);
    contextMenu(label, QPoint(2, 2), [&](QMenu& m) {
        for (QAction* a : entry(m, "Zoom")->menu()->actions())
            if (a->text() == "Fit to screen") a->trigger();
    });
    const QSize frame = window->frameGeometry().size() - window->size();
    const QRect avail = window->screen()->availableGeometry();
    EXPECT_LE(window->width() + frame.width(), avail.width());
    EXPECT_LE(window->height() + frame.height(), avail.height());
    const int next = common::nextZoomStep(window->zoom(), +1);
    if (next != window->zoom()) {
        const QSize table = window->tableSize();
        EXPECT_TRUE(common::zoomedPixels(table.width(), next) + frame.width() > avail.width() ||
                    common::zoomedPixels(table.height(), next) + frame.height() > avail.height())
            << "the next step " << next << " fits too";
    }
}

// The style option an entry of an open menu is drawn with (its text with the
// shortcut after a tab when that is shown). The menus are plain QMenus, so
// their protected member is reached through a pointer to it, never a cast.
struct MenuOptions : QMenu {
    static QStyleOptionMenuItem of(QMenu& menu, QAction* a) {
        QStyleOptionMenuItem option;
        (menu.*&MenuOptions::initStyleOption)(&option, a);
        option.rect = menu.actionGeometry(a);
        return option;
    }
};

// An entry as the menu's style draws it, in a box widened by extra pixels.
QImage drawnEntry(QMenu& menu, QAction* a, int extra) {
    QStyleOptionMenuItem option = MenuOptions::of(menu, a);
    option.rect = QRect(QPoint(), option.rect.size() + QSize(extra, 0));
    option.state &= ~QStyle::State_Selected;
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    menu.style()->drawControl(QStyle::CE_MenuItem, &option, &p, &menu);
    return image;
}

TEST_P(WindowPictures, MenuEntriesShowTheirShortcutsAndAllOfTheirTextAtEveryZoom) {
    auto* label = window->require<QLabel>(GetParam().label);
    const std::map<QString, QString> shortcuts{{"Copy picture", "Ctrl+Shift+C"},
                                               {"Save picture as\u2026", "Ctrl+S"},
                                               {"Print\u2026", "Ctrl+P"},
                                               {"Zoom in", "Ctrl++"},
                                               {"Zoom out", "Ctrl+-"},
                                               {"100 %", "Ctrl+0"},
                                               {"Help", "F1"},
                                               {"Quit", "Ctrl+Q"}};
    for (int zoom : common::kZoomSteps) {
        window->setZoom(zoom);
        ASSERT_EQ(window->zoom(), zoom);
        int shown = 0;
        contextMenu(label, QPoint(2, 2), [&](QMenu& m) {
            QMenu* steps = entry(m, "Zoom")->menu();
            ASSERT_NE(steps, nullptr);
            for (QMenu* menu : {&m, steps}) {
                EXPECT_GE(menu->font().pixelSize() > 0 ? menu->font().pixelSize() : menu->font().pointSizeF() * 4 / 3,
                          QApplication::font(menu).pointSizeF() * 4 / 3 * zoom / 100 - 1)
                    << zoom;
                for (QAction* a : menu->actions()) {
                    if (a->isSeparator()) continue;
                    const std::string what = a->text().toStdString() + " at " + std::to_string(zoom) + " %";
                    const QStyleOptionMenuItem option = MenuOptions::of(*menu, a);
                    const auto key = shortcuts.find(a->text());
                    if (key != shortcuts.end()) {
                        EXPECT_EQ(option.text, a->text() + '\t' + key->second) << what;
                        ++shown;
                    }
                    // The text is drawn as it is in a much wider menu: not cut short.
                    const QImage drawn = drawnEntry(*menu, a, 0);
                    const QImage wide = drawnEntry(*menu, a, 400);
                    const int text = option.reservedShortcutWidth ? drawn.width() - option.reservedShortcutWidth - 24
                                                                  : drawn.width() * 2 / 3;
                    const QRect left(0, 0, text, drawn.height());
                    EXPECT_TRUE(drawn.copy(left) == wide.copy(left)) << what << ": the text is cut";
                }
            }
        });
        EXPECT_EQ(shown, int(shortcuts.size())) << zoom;
    }
}

// Over every drawing Print shows Ctrl+P: the key over a drawing prints that
// drawing, as the entry does.
TEST_P(WindowPictures, PrintShowsCtrlPOverEveryDrawing) {
    for (Surface* s : window->findChildren<Surface*>()) {
        QString shown;
        contextMenu(s, QPoint(s->width() / 2, s->height() / 2), [&](QMenu& m) {
            if (QAction* a = entry(m, "Print\u2026")) shown = MenuOptions::of(m, a).text;
        });
        EXPECT_EQ(shown, QStringLiteral("Print\u2026\tCtrl+P")) << s->objectName().toStdString();
    }
}

TEST_P(WindowPictures, TextFieldsKeepTheirOwnMenu) {
    QStringList entries;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) entries << a->text();
            menu->close();
        }
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), field->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(field, &e);
    QApplication::processEvents();
    EXPECT_FALSE(entries.filter("Paste").isEmpty()) << entries.join('|').toStdString();
    EXPECT_FALSE(entries.contains("Copy picture"));
}

TEST_P(WindowPictures, AGrowingWindowStaysOnTheScreen) {
    const QRect avail = window->screen()->availableGeometry();
    auto outer = [&] { return QRect(window->frameGeometry().topLeft(), window->frameGeometry().size()); };
    auto toCorner = [&] {
        window->setZoom(100);
        window->move(avail.right() - outer().width() + 1, avail.bottom() - outer().height() + 1);
        ASSERT_TRUE(avail.contains(outer()));
    };
    // The largest step that fits: moved back inside, whole.
    toCorner();
    const int fit = window->fittingZoom();
    window->setZoom(fit);
    EXPECT_TRUE(avail.contains(outer())) << "at " << fit << ": " << outer().x() << "," << outer().y() << " "
                                         << outer().width() << "x" << outer().height();
    // Larger than the screen: its upper-left corner, title and first controls, stays in view.
    toCorner();
    window->setZoom(300);
    if (outer().width() > avail.width()) {
        EXPECT_EQ(outer().left(), avail.left());
    }
    if (outer().height() > avail.height()) {
        EXPECT_EQ(outer().top(), avail.top());
    }
    EXPECT_TRUE(avail.contains(outer().topLeft()));
}

TEST_P(WindowPictures, SavedPicturesHoldTheDrawing) {
    QTemporaryDir dir;
    QString error;
    // PNG: the pixels as shown.
    const QString png = dir.filePath("picture.png");
    ASSERT_TRUE(common::savePicture(*main, png, &error)) << error.toStdString();
    EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == main->userImage());

    // SVG: drawn back, it shows a drawn color where the raster has one, inside
    // an area of that color (so that smoothing at the edges does not matter).
    const QString svg = dir.filePath("picture.svg");
    ASSERT_TRUE(common::savePicture(*main, svg, &error)) << error.toStdString();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    const QImage raster = main->userImage();
    QImage drawn(raster.size(), QImage::Format_RGB32);
    drawn.fill(Qt::magenta);
    {
        QPainter p(&drawn);
        renderer.render(&p, QRectF(QPointF(), raster.size()));
    }
    const QRgb back = main->backColor() | 0xff000000u;
    int compared = 0;
    for (int y = 1; y + 1 < raster.height() && compared < 50; y += 3) {
        for (int x = 1; x + 1 < raster.width() && compared < 50; x += 3) {
            const QRgb c = raster.pixel(x, y);
            if (c == back) continue;
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) uniform = uniform && raster.pixel(x + dx, y + dy) == c;
            if (!uniform) continue;
            ++compared;
            // The vector form draws dots at their exact places, which the
            // raster snaps to its pixels: the nearest color within a pixel.
            const QColor want = QColor::fromRgb(c);
            QColor got = drawn.pixelColor(x, y);
            auto off = [&](const QColor& k) {
                return std::abs(k.red() - want.red()) + std::abs(k.green() - want.green()) +
                       std::abs(k.blue() - want.blue());
            };
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (off(drawn.pixelColor(x + dx, y + dy)) < off(got)) got = drawn.pixelColor(x + dx, y + dy);
            EXPECT_NEAR(got.red(), want.red(), 40) << x << "," << y;
            EXPECT_NEAR(got.green(), want.green(), 40) << x << "," << y;
            EXPECT_NEAR(got.blue(), want.blue(), 40) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 0) << "nothing drawn to compare";

    // PDF: a document.
    const QString pdf = dir.filePath("picture.pdf");
    ASSERT_TRUE(common::savePicture(*main, pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    EXPECT_TRUE(document.startsWith("%PDF")) << "not a PDF";
    EXPECT_GT(file.size(), 500);
    // One page the drawing's size as a 96-DPI screen shows it: 72 points per
    // inch, so three quarters of a point per pixel.
    const QRegularExpressionMatch page =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
            .match(QString::fromLatin1(document));
    ASSERT_TRUE(page.hasMatch()) << "no page size";
    const QSize drawing = main->baseInnerSize();
    EXPECT_NEAR(page.captured(1).toDouble(), drawing.width() * 72.0 / 96.0, 1.0);
    EXPECT_NEAR(page.captured(2).toDouble(), drawing.height() * 72.0 / 96.0, 1.0);
}

// The SVG the core's writer makes (the page's too) draws what Qt's own SVG
// of the drawing's vector picture draws, as the desktop saved it before:
// shapes, pictures and text at the same places, both read back by Qt's
// renderer and compared pixel by pixel.
TEST_P(WindowPictures, TheSavedSvgDrawsWhatQtsSvgOfTheVectorPictureDraws) {
    QTemporaryDir dir;
    for (Surface* s : window->findChildren<Surface*>()) {
        const std::string what = s->objectName().toStdString();
        const QSize size = s->baseInnerSize();
        const QString saved = dir.filePath(s->objectName() + ".svg"), qt = dir.filePath(s->objectName() + "-qt.svg");
        QString error;
        ASSERT_TRUE(common::savePicture(*s, saved, &error)) << error.toStdString();
        {
            QSvgGenerator generator;
            generator.setFileName(qt);
            generator.setSize(size);
            generator.setViewBox(QRectF(QPointF(), QSizeF(size)));
            generator.setResolution(96);
            QPainter p(&generator);
            p.setClipRect(QRect(QPoint(), size));
            p.fillRect(QRect(QPoint(), size), QColor::fromRgb(s->backColor()));
            s->render(p);
        }
        auto drawn = [&](const QString& file) {
            QSvgRenderer renderer(file);
            EXPECT_TRUE(renderer.isValid()) << file.toStdString();
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::magenta);
            QPainter p(&image);
            renderer.render(&p, QRectF(QPointF(), size));
            return image;
        };
        const QImage ours = drawn(saved), reference = drawn(qt);
        const QRgb back = s->backColor() | 0xff000000u;
        int differing = 0, inked = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
                inked += b != back;
                // Smoothing at the edge of an arc may differ a little.
                differing +=
                    std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 120;
            }
        EXPECT_GT(inked, 0) << what << ": nothing drawn to compare";
        EXPECT_LE(differing, 4) << what << ": " << differing << " of " << inked << " inked pixels differ";
    }
}

TEST_P(WindowPictures, AFileThatCannotBeWrittenGivesTheReasonAndNoFile) {
    QTemporaryDir dir;
    for (const char* name : {"picture.png", "picture.svg", "picture.pdf"}) {
        const QString file = dir.filePath(QStringLiteral("no such folder/") + name);
        QString error;
        EXPECT_FALSE(common::savePicture(*main, file, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_FALSE(QFile::exists(file)) << name;
    }
    QString error;
    EXPECT_FALSE(common::saveImage(common::windowImage(*window, 1), dir.filePath("no such folder/w.png"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A picture over an existing file that cannot be replaced leaves it as it was.
    const QString kept = dir.filePath("kept.png");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(dir.path()).isWritable()) {
        EXPECT_FALSE(common::savePicture(*main, kept, &error));
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "old");
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST_P(WindowPictures, ASaveOrPrintThatFailsKeepsTheOldFileAndSaysWhy) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(window->windowTitle());
    const std::pair<const char*, std::function<bool(const QString&, QString*)>> writes[] = {
        {"picture.png", [&](const QString& f, QString* e) { return common::savePicture(*main, f, e); }},
        {"picture.svg", [&](const QString& f, QString* e) { return common::savePicture(*main, f, e); }},
        {"picture.pdf", [&](const QString& f, QString* e) { return common::savePicture(*main, f, e); }},
        {"window.png",
         [&](const QString& f, QString* e) { return common::saveImage(common::windowImage(*window, 2), f, e); }},
        {"printed window.pdf",
         [&](const QString& f, QString* e) { return common::printToFile(*window, nullptr, printer, f, e); }},
        {"printed drawing.pdf",
         [&](const QString& f, QString* e) { return common::printToFile(*window, main, printer, f, e); }},
    };
    // An old file the teacher wants to keep: a good picture of 13,398 bytes.
    QByteArray old(13398, '\0');
    for (qsizetype i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7);
    QTemporaryDir room;
    TinyDisk disk;
    if (!disk.available()) ADD_FAILURE() << "no tmpfs could be mounted: only the file size limit is tried";
    for (const auto& [name, write] : writes) {
        QString error;
        // Where there is room, the file is written whole.
        const QString good = room.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(write(good, &error)) << name << ": " << error.toStdString();
        const qint64 size = QFileInfo(good).size();
        ASSERT_GT(size, 1000) << name;
        if (QString(name).endsWith(".pdf")) {
            EXPECT_TRUE(bytesOf(good).trimmed().endsWith("%%EOF")) << name;
        }

        // Writes stopped halfway by the system's file size limit.
        QTemporaryDir dir;
        const QString file = dir.filePath(QString::fromUtf8(name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old.left(std::min<qint64>(old.size(), size / 2)));
        }
        const QByteArray before = bytesOf(file);
        {
            FileSizeLimit limit(static_cast<rlim_t>(size * 3 / 4));
            ASSERT_TRUE(limit.active());
            EXPECT_FALSE(write(file, &error)) << name;
        }
        EXPECT_EQ(error.toStdString(), "The file would be larger than this disk or the system allows.") << name;
        EXPECT_TRUE(bytesOf(file) == before) << name << ": the old file changed";
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QString::fromUtf8(name)}) << name << ": a file left beside it";

        // A nearly full disk.
        if (!disk.available()) continue;
        const QString onDisk = disk.filePath(QString::fromUtf8(name));
        {
            QFile f(onDisk);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        ASSERT_TRUE(disk.leaveFree(std::min<qint64>(size / 2, 2 * kDiskPage) / kDiskPage * kDiskPage)) << name;
        EXPECT_FALSE(write(onDisk, &error)) << name;
        EXPECT_EQ(error.toStdString(), "The disk is full.") << name;
        EXPECT_TRUE(bytesOf(onDisk) == old) << name << ": the old file changed";
        EXPECT_EQ(entriesOf(disk.path()), QStringList({"filler", QString::fromUtf8(name)})) << name;
        QFile::remove(onDisk);
        QFile::remove(disk.filePath("filler"));
    }
}

// Runs steps on the modal dialogs as they come up, one step per dialog, while
// the code under test waits in them; a step returns false to wait for another.
class DialogScript {
public:
    using Step = std::function<bool(QWidget&)>;
    explicit DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_ || !modal->isVisible()) return;
            if (next_ >= steps_.size()) {  // one more than expected: closed, so that the test goes on
                auto* box = qobject_cast<QMessageBox*>(modal);
                ADD_FAILURE() << "a dialog more: " << (box ? box->text() : modal->windowTitle()).toStdString();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                last_ = modal;
                return;
            }
            if (steps_[next_](*modal)) {
                last_ = modal;
                ++next_;
            }
        });
        timer_.start(30);
    }
    size_t done() const { return next_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    QPointer<QWidget> last_;
    QTimer timer_;
};

// The name typed into a file dialog, and Return.
DialogScript::Step typeName(const QString& name, QString* shown = nullptr) {
    return [name, shown](QWidget& w) {
        auto* dialog = qobject_cast<QFileDialog*>(&w);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (!edit) return false;
        if (shown) *shown = edit->text();
        if (name.isEmpty()) {
            dialog->reject();
            return true;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    };
}

DialogScript::Step answer(QMessageBox::StandardButton button, QString* text) {
    return [button, text](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box) return false;
        *text = box->objectName() + ": " + box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
        return true;
    };
}

TEST_P(WindowPictures, TheReplaceQuestionComesForTheNameThatIsWritten) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("worksheet.png");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a worksheet picture to keep");
    }
    // Ctrl+S in the window, active again after the last dialog.
    auto ctrlS = [&] {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    };
    QTest::mouseClick(field, Qt::LeftButton);
    // Ctrl+S, "worksheet" typed without its extension, Return: the question
    // names worksheet.png; No goes back to the dialog, at that name.
    QString question, again;
    {
        DialogScript script(
            {typeName(dir.filePath("worksheet")), answer(QMessageBox::No, &question), typeName(QString(), &again)});
        ctrlS();
        EXPECT_EQ(script.done(), 3u);
    }
    EXPECT_EQ(question.toStdString(), "replaceQuestion: \"worksheet.png\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(again.toStdString(), "worksheet.png");
    EXPECT_EQ(bytesOf(kept), "a worksheet picture to keep");
    // Yes replaces it with the picture.
    {
        DialogScript script({typeName(dir.filePath("worksheet")), answer(QMessageBox::Yes, &question)});
        ctrlS();
        EXPECT_EQ(script.done(), 2u);
    }
    EXPECT_TRUE(QImage(kept).convertToFormat(QImage::Format_RGB32) == main->userImage());
    // A new name asks nothing.
    {
        DialogScript script({typeName(dir.filePath("new"))});
        ctrlS();
        EXPECT_EQ(script.done(), 1u);
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("new.png")));
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"new.png", "worksheet.png"}));
}

TEST_P(WindowPictures, PrintToAFileAsksBeforeReplacingAndOnAFullDiskKeepsTheOldFile) {
    TinyDisk disk;
    if (!disk.available()) GTEST_SKIP() << "no right to mount a tmpfs here";
    QString file = disk.filePath("worksheet.pdf");  // the print dialog's steps name it
    QByteArray old = "%PDF-1.4\n";
    while (old.size() < 20000) old += "% a good document to keep\n";
    old += "%%EOF\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(disk.leaveFree(kDiskPage));
    // Ctrl+P, the print dialog's "Print to File (PDF)" at that name, Print;
    // the question for the existing file, Yes; then the warning.
    QString overwrite, warning;
    auto printToFile = [&](QWidget& w) {
        auto* dialog = qobject_cast<QPrintDialog*>(&w);
        if (!dialog) return false;
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* name = dialog->findChild<QLineEdit*>("filename");
        if (!printers || !name) return false;
        for (int i = 0; i < printers->count(); ++i)
            if (printers->itemText(i).contains("PDF")) printers->setCurrentIndex(i);
        name->setText(file);
        dialog->accept();
        return true;
    };
    auto yes = [&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box) return false;
        overwrite = box->text();
        QAbstractButton* button = box->button(QMessageBox::Yes);
        if (!button) {
            ADD_FAILURE() << "no Yes in " << box->text().toStdString();
            box->reject();
            return true;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    };
    auto ok = [&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box) return false;
        warning = box->windowTitle() + ": " + box->text();
        box->accept();
        return true;
    };
    {
        DialogScript script({printToFile, yes, ok});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(script.done(), 3u) << overwrite.toStdString() << " | " << warning.toStdString();
    }
    EXPECT_EQ(overwrite.toStdString(), "\"worksheet.pdf\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(warning.toStdString(), "Not printed: Could not print to \"" + file.toStdString() +
                                         "\".\nThe disk is full.\nThe file that was there is kept as it was.");
    EXPECT_TRUE(bytesOf(file) == old) << "the old document changed";
    EXPECT_EQ(entriesOf(disk.path()), QStringList({"filler", "worksheet.pdf"}));
    // With room the same print replaces it with the whole document.
    QTemporaryDir room;
    file = room.filePath("worksheet.pdf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    {
        DialogScript script({printToFile, yes});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(script.done(), 2u);
    }
    const QByteArray printed = bytesOf(file);
    EXPECT_TRUE(printed.startsWith("%PDF") && printed.trimmed().endsWith("%%EOF") && printed != old);
    EXPECT_EQ(entriesOf(room.path()), QStringList{"worksheet.pdf"});
}

// The print dialog's steps: the name its PDF file field shows, then a name
// set in that field (unchanged when empty) and its Print button clicked, as
// a teacher does; Qt's own checks of that name run then.
DialogScript::Step printDialog(QString* shown, const QString& name = QString()) {
    return [shown, name](QWidget& w) {
        auto* dialog = qobject_cast<QPrintDialog*>(&w);
        auto* field = dialog ? dialog->findChild<QLineEdit*>("filename") : nullptr;
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
        if (!field || !buttons) return false;
        *shown = field->text();
        if (!name.isEmpty()) field->setText(name);
        // Clicked once the script's step is over: the dialog's own question
        // waits in a loop of its own, where the script goes on.
        QPointer<QAbstractButton> print = buttons->button(QDialogButtonBox::Ok);
        QTimer::singleShot(0, print, [print] { QTest::mouseClick(print, Qt::LeftButton); });
        return true;
    };
}

// "Print to File (PDF)" offers the program's and the drawing's name in the
// folder of the last picture, and a file that is there is asked about once:
// by the dialog itself for the name it checks, by the program for a file the
// dialog did not ask about (a name typed without a folder is read by the
// dialog in the current folder but printed into the home folder).
TEST_P(WindowPictures, PrintToFileOffersTheDrawingsNameAndAsksOnceBeforeReplacing) {
    QTemporaryDir dir, home, current;
    // A picture saved into dir makes it the last picture folder.
    {
        DialogScript script({typeName(dir.filePath("first"))});
        common::askSavePicture(*window, *main);
        ASSERT_EQ(script.done(), 1u);
    }
    const QString program = QLatin1String(GetParam().program->name);
    QString shown, question;
    {
        DialogScript script({printDialog(&shown)});
        common::askPrint(*window, main);
        EXPECT_EQ(script.done(), 1u);
    }
    EXPECT_EQ(shown, dir.filePath(common::defaultFileName(*main, common::PictureFormat::Pdf)));
    EXPECT_TRUE(bytesOf(shown).startsWith("%PDF"));
    {
        DialogScript script({printDialog(&shown)});
        common::askPrint(*window, nullptr);
        EXPECT_EQ(script.done(), 1u);
    }
    EXPECT_EQ(shown, dir.filePath(program + "-window.pdf"));
    // The drawing's file is there now: the dialog asks, Yes, and nothing more.
    const QString chart = dir.filePath(common::defaultFileName(*main, common::PictureFormat::Pdf));
    {
        QFile f(chart);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        DialogScript script({printDialog(&shown), answer(QMessageBox::Yes, &question)});
        common::askPrint(*window, main);
        EXPECT_EQ(script.done(), 2u);
    }
    EXPECT_TRUE(question.contains("already exists")) << question.toStdString();
    EXPECT_TRUE(bytesOf(chart).startsWith("%PDF"));
    // The same name typed: asked once, No keeps the file.
    {
        QFile f(chart);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        DialogScript script({printDialog(&shown, chart), answer(QMessageBox::Yes, &question)});
        common::askPrint(*window, main);
        EXPECT_EQ(script.done(), 2u);
    }
    EXPECT_TRUE(bytesOf(chart).startsWith("%PDF"));
    // A name without a folder that is in the home folder only: the dialog
    // finds nothing in the current folder, the program asks; No keeps it.
    const QByteArray savedHome = qgetenv("HOME");
    const QString savedCurrent = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    {
        QFile f(home.filePath("handout.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    {
        DialogScript script({printDialog(&shown, "handout.pdf"), answer(QMessageBox::No, &question)});
        common::askPrint(*window, main);
        EXPECT_EQ(script.done(), 2u);
    }
    EXPECT_EQ(question.toStdString(), "replaceQuestion: \"handout.pdf\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(bytesOf(home.filePath("handout.pdf")), "kept");
    EXPECT_EQ(entriesOf(current.path()), QStringList());
    ASSERT_TRUE(QDir::setCurrent(savedCurrent));
    qputenv("HOME", savedHome);
}

TEST_P(WindowPictures, TheWindowPictureIsTwiceAsLargeAndLeavesTheWindowAsItWas) {
    const Look before = lookOf(*window);
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(common::windowImage(*window, 1) == shown) << "at scale 1 the window as it is shown";

    ASSERT_EQ(common::windowPrintScale(*window), 2.0);
    const QImage big = common::windowImage(*window, common::windowPrintScale(*window));
    // PICTURES_SHOT=dir keeps the pictures for a look.
    if (const QString shots = qEnvironmentVariable("PICTURES_SHOT"); !shots.isEmpty()) {
        big.save(shots + "/" + GetParam().name + "-window.png");
        QString ignored;
        common::savePicture(*main, shots + "/" + GetParam().name + ".svg", &ignored);
        common::savePicture(*main, shots + "/" + GetParam().name + ".pdf", &ignored);
    }
    EXPECT_EQ(big.size(), 2 * window->size());
    // The field's text is there, drawn at the larger scale: dark pixels inside its place.
    const QRect place = field->geometry();
    int dark = 0;
    for (int y = 2 * place.top(); y < 2 * place.bottom(); ++y)
        for (int x = 2 * place.left(); x < 2 * place.right(); ++x) dark += qGray(big.pixel(x, y)) < 96;
    EXPECT_GT(dark, 20) << "no text in " << field->objectName().toStdString();
    // The drawings are there too: the main drawing's colors in its place.
    const QImage part = big.copy(QRect(2 * main->mapTo(window.get(), QPoint()), 2 * main->size()));
    const QImage shownPart = main->userImage();
    std::set<QRgb> inPart, inShown;
    for (int y = 0; y < part.height(); y += 2)
        for (int x = 0; x < part.width(); x += 2) inPart.insert(part.pixel(x, y));
    for (int y = 0; y < shownPart.height(); ++y)
        for (int x = 0; x < shownPart.width(); ++x) inShown.insert(shownPart.pixel(x, y));
    for (QRgb c : inShown) EXPECT_TRUE(inPart.count(c) || inShown.size() > 16) << std::hex << c;

    // Controls stacked over a drawing (Vantrel's Exit over the line figure) stay over it.
    // A control stacked over a drawing (Vantrel's Exit over the line figure)
    // stays over it: where it covers the drawing, the picture shows no more of
    // the drawing's background than the screen does.
    for (auto* b : window->findChildren<QPushButton*>()) {
        for (auto* s : window->findChildren<Surface*>()) {
            const QRect overlap = b->geometry() & s->geometry();
            if (overlap.isEmpty()) continue;
            const QRgb back = s->backColor() | 0xff000000u;
            int onScreen = 0, inPicture = 0;
            for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
                for (int x = overlap.left(); x <= overlap.right(); ++x) {
                    onScreen += shown.pixel(x, y) == back;
                    for (int d = 0; d < 4; ++d) inPicture += big.pixel(2 * x + d % 2, 2 * y + d / 2) == back;
                }
            }
            const double area = overlap.width() * overlap.height();
            EXPECT_LT(inPicture / (4 * area), onScreen / area + 0.2)
                << b->objectName().toStdString() << " under " << s->objectName().toStdString();
        }
    }

    const Look after = lookOf(*window);
    EXPECT_EQ(after.window, before.window);
    EXPECT_EQ(after.controls, before.controls);
    EXPECT_TRUE(window->grab().toImage().convertToFormat(QImage::Format_RGB32) == shown);
    EXPECT_EQ(window->zoom(), 100);
}

TEST_P(WindowPictures, PrintingWritesTheWindowOrTheDrawing) {
    QTemporaryDir dir;
    for (bool wholeWindow : {true, false}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath(wholeWindow ? "window.pdf" : "drawing.pdf");
        printer.setOutputFileName(file);
        EXPECT_TRUE(wholeWindow ? common::printWindow(*window, printer) : common::printPicture(*main, printer));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // Vectors, not a picture of the screen (1.6 to 2.7 MB of bitmaps): small,
        // and a drawing's only image is Vantrel's line figure, a bitmap of its
        // own (the window's controls keep the style's small bevel bitmaps).
        EXPECT_LT(pdf.size(), 200 * 1024) << (wholeWindow ? "window" : "drawing");
        if (!wholeWindow) {
            EXPECT_LE(pdf.count("/Subtype /Image"), QString(GetParam().name) == "Vantrel" ? 1 : 0);
        }
        if (const QString shots = qEnvironmentVariable("PICTURES_SHOT"); !shots.isEmpty())
            QFile::copy(file,
                        shots + "/" + GetParam().name + (wholeWindow ? "-print-window.pdf" : "-print-drawing.pdf"));
    }
}

// Ctrl+P over a drawing prints that drawing, elsewhere (over a label, or over
// a control stacked on a drawing) the whole window.
TEST_P(WindowPictures, CtrlPPrintsTheDrawingUnderThePointer) {
    auto center = [](QWidget* w) { return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)); };
    for (Surface* s : window->findChildren<Surface*>()) EXPECT_EQ(common::surfaceAt(*window, center(s)), s);
    EXPECT_EQ(common::surfaceAt(*window, center(window->require<QLabel>(GetParam().label))), nullptr);
    for (auto* b : window->findChildren<QPushButton*>()) EXPECT_EQ(common::surfaceAt(*window, center(b)), nullptr);
}

// The vector pictures of the dotted drawings: Orbisk's full chart (the grid's
// hundred thousand dots) and Travel's waves with their pattern. Each run of
// dots that lie next to each other is one path through their exact places, so
// the file stays small, nothing is snapped to the screen's pixels, and drawn
// back at the screen's size it shows ink where the screen does and nowhere else.
struct DottedCase {
    const char* name;
    std::function<std::unique_ptr<Form>()> make;
    const char* surface;
    std::function<void(Form&)> draw;
    qint64 maxBytes;    // the SVG's size at most
    int minPaths;       // the runs drawn as paths, at least
    int maxOtherOnTop;  // pixels of the screen's color that the picture shows in another, at most
};

void PrintTo(const DottedCase& c, std::ostream* os) { *os << c.name; }

const DottedCase kDotted[] = {
    {"OrbiskFullChart", [] { return std::make_unique<orbisk::OrbiskWindow>(); }, "SC",
     [](Form& w) {
         click(w, "FullSC");
         click(w, "Plot");
     },
     300 * 1024, 50, 8},
    // Rotations drawn over the grid: their dots lie on top of the grid's.
    {"OrbiskFullChartWithRotations", [] { return std::make_unique<orbisk::OrbiskWindow>(); }, "SC",
     [](Form& w) {
         click(w, "FullSC");
         click(w, "Plot");
         for (auto [name, value] :
              {std::pair{"Realvalue", "100"}, {"Imagvalue", "50"}, {"Zo", "50"}, {"Length", "0.3"}}) {
             auto* field = w.require<common::TextField>(name);
             QTest::mouseClick(field, Qt::LeftButton);
             field->selectAll();
             QTest::keyClicks(field, value);
             QTest::keyClick(field, Qt::Key_Tab);
         }
         click(w, "RotatetoGen");
         click(w, "RotatetoLoad");
     },
     400 * 1024, 50, 64},  // a thin circle's crossings with the grid, a pixel apart
    {"TravelWavesAndPattern",
     [] {
         auto w = std::make_unique<travel::TravelWindow>();
         w->setPaced(false);
         return w;
     },
     "Plotbox",
     [](Form& w) {
         w.require<common::TextField>("plotSWR")->setText("Y");
         click(w, "cmdPlot");
     },
     256 * 1024, 4, 1},
};

// Runs of dots come out in the screen's order of painting: a run that a dot
// of another color is drawn over ends before that dot's run, and a lone dot
// that a later one hides wholly is left out.
TEST(DotRunOrder, ARunCoveredByAnotherColorEndsBeforeIt) {
    constexpr std::uint32_t black = 0xff000000u, red = 0xffff0000u;
    std::vector<std::pair<std::uint32_t, size_t>> drawn;  // color, dots, in the order drawn
    common::DotRuns runs([&](common::DotRun& r) { drawn.push_back({r.color, r.points.size()}); });
    for (int x = 0; x < 5; ++x) EXPECT_FALSE(runs.add(x + 0.5, 0.5, black, 1));
    EXPECT_TRUE(runs.add(2.3, 0.7, red, 1)) << "the black run lies under the red dot";
    EXPECT_FALSE(runs.add(5.5, 0.5, black, 1));
    EXPECT_FALSE(runs.add(9.2, 0.2, red, 1));
    EXPECT_FALSE(runs.add(9.8, 0.9, black, 1)) << "a hidden lone dot is not drawn";
    runs.endAll();
    const std::vector<std::pair<std::uint32_t, size_t>> expected{{black, 5}, {red, 1}, {black, 1}, {black, 1}};
    EXPECT_EQ(drawn, expected);
}

class DottedPictures : public testing::TestWithParam<DottedCase> {};

// The pixels of an image that differ from the background color by more than a
// faint smoothing does.
std::vector<QPoint> inked(const QImage& image, QRgb back) {
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int d =
                std::abs(qRed(c) - qRed(back)) + std::abs(qGreen(c) - qGreen(back)) + std::abs(qBlue(c) - qBlue(back));
            if (d > 96) out.push_back({x, y});
        }
    return out;
}

// The colors of the screen's drawing that at least many pixels show, the
// background left out.
std::vector<QRgb> inkColors(const QImage& image, QRgb back, int many) {
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y) | 0xff000000u];
    std::vector<QRgb> out;
    for (auto [c, n] : count)
        if (c != back && n >= many) out.push_back(c);
    return out;
}

int colorDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// How far a color is from the nearest blend of base with the background, as
// the smoothing of a thin path or a text gives.
int blendDistance(QRgb color, QRgb base, QRgb back) {
    int best = colorDistance(color, base);
    for (int t = 1; t <= 32; ++t) {
        auto mix = [&](int a, int b) { return a + (b - a) * t / 32; };
        best = std::min(best, colorDistance(color, qRgb(mix(qRed(base), qRed(back)), mix(qGreen(base), qGreen(back)),
                                                        mix(qBlue(base), qBlue(back)))));
    }
    return best;
}

// The pixels where the screen shows one ink color and the drawn-back picture
// shows mostly another of them: what the screen drew later lies under what
// it drew earlier. A pixel shared by both at an edge is mixed, not clear.
int otherInkOnTop(const QImage& raster, const QImage& drawn, const std::vector<QRgb>& inks, QRgb back) {
    int wrong = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            const QRgb screen = raster.pixel(x, y) | 0xff000000u, shown = drawn.pixel(x, y) | 0xff000000u;
            if (std::find(inks.begin(), inks.end(), screen) == inks.end()) continue;
            const int blend = blendDistance(shown, screen, back);
            for (QRgb other : inks) {
                // Shades of one color (a text's or a circle's smoothing) are not
                // told apart, nor a faint color from a blend with the background.
                if (other == screen || colorDistance(screen, other) < 192) continue;
                if (blendDistance(other, screen, back) < 24 || blendDistance(screen, other, back) < 24) continue;
                const int off = colorDistance(shown, other);
                if (off < blend && off * 2 < std::min(colorDistance(screen, other), colorDistance(other, back))) {
                    ++wrong;
                    break;
                }
            }
        }
    return wrong;
}

// How many of the points have no point of the other image within reach pixels.
int farFrom(const std::vector<QPoint>& points, const std::vector<QPoint>& other, QSize size, int reach) {
    std::vector<char> near(size_t(size.width()) * size_t(size.height()), 0);
    for (const QPoint& p : other)
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = p.x() + dx, y = p.y() + dy;
                if (x >= 0 && y >= 0 && x < size.width() && y < size.height())
                    near[size_t(y) * size_t(size.width()) + size_t(x)] = 1;
            }
    int far = 0;
    for (const QPoint& p : points) far += !near[size_t(p.y()) * size_t(size.width()) + size_t(p.x())];
    return far;
}

TEST_P(DottedPictures, AreSmallSmoothPathsThatDrawBackWhereTheScreenShowsInk) {
    auto window = GetParam().make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(20);
    GetParam().draw(*window);
    QApplication::processEvents();
    const Surface& s = *window->require<Surface>(GetParam().surface);
    const QImage raster = s.userImage();
    const QImage before = raster.copy();

    QTemporaryDir dir;
    const QString file = dir.filePath("drawing.svg");
    QString error;
    ASSERT_TRUE(common::savePicture(s, file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    EXPECT_LT(svg.size(), GetParam().maxBytes) << "bytes";
    EXPECT_LT(svg.count("<rect"), 200) << "dots written one by one";
    const qsizetype paths = svg.count("<polyline");
    EXPECT_GE(paths, GetParam().minPaths);
    // The places are the dots' own, not the corners of screen pixels: most
    // numbers of the paths have a fraction other than 0 and .5.
    int numbers = 0, snapped = 0;
    for (qsizetype at = svg.indexOf("<polyline"); at >= 0; at = svg.indexOf("<polyline", at + 1)) {
        const qsizetype begin = svg.indexOf("points=\"", at) + 8;
        for (const QByteArray& n :
             svg.mid(begin, svg.indexOf('"', begin) - begin).replace(',', ' ').simplified().split(' ')) {
            const double v = n.toDouble();
            ++numbers;
            snapped += std::fabs(v * 2 - std::round(v * 2)) < 1e-6;
        }
    }
    EXPECT_LT(snapped, numbers / 2) << "places snapped to pixels";

    // Drawn back at the screen's size: every inked pixel of the screen has ink
    // of the picture beside it, and the picture inks nothing far from the screen's.
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(raster.size(), QImage::Format_RGB32);
    drawn.fill(s.backColor());
    {
        QPainter p(&drawn);
        renderer.render(&p, QRectF(QPointF(), raster.size()));
    }
    const QRgb back = s.backColor() | 0xff000000u;
    const std::vector<QPoint> screenInk = inked(raster, back), pictureInk = inked(drawn, back);
    ASSERT_GT(screenInk.size(), 1000u);
    EXPECT_LT(farFrom(screenInk, pictureInk, raster.size(), 1), int(screenInk.size() / 200))
        << "screen ink the picture lacks";
    EXPECT_LT(farFrom(pictureInk, screenInk, raster.size(), 1), int(pictureInk.size() / 200))
        << "picture ink the screen lacks";
    // Where drawings overlap, the one the screen shows on top is on top.
    const std::vector<QRgb> inks = inkColors(raster, back, 20);
    EXPECT_GE(inks.size(), 2u);
    EXPECT_LE(otherInkOnTop(raster, drawn, inks, back), GetParam().maxOtherOnTop) << "another color on top";
    // PICTURES_SHOT=dir keeps the drawn-back picture for a look.
    if (const QString shots = qEnvironmentVariable("PICTURES_SHOT"); !shots.isEmpty()) {
        drawn.save(shots + "/" + GetParam().name + "-svg.png");
        raster.save(shots + "/" + GetParam().name + "-screen.png");
        QFile::copy(file, shots + "/" + GetParam().name + ".svg");
    }

    // PDF: small too.
    const QString pdf = dir.filePath("drawing.pdf");
    ASSERT_TRUE(common::savePicture(s, pdf, &error)) << error.toStdString();
    EXPECT_LT(QFileInfo(pdf).size(), GetParam().maxBytes);
    // The screen is left as it was.
    EXPECT_TRUE(s.userImage() == before);
}

INSTANTIATE_TEST_SUITE_P(Drawings, DottedPictures, testing::ValuesIn(kDotted),
                         [](const testing::TestParamInfo<DottedCase>& info) { return std::string(info.param.name); });

std::string caseName(const testing::TestParamInfo<WindowCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(ThreeWindows, WindowPictures, testing::ValuesIn(kWindows), caseName);

}  // namespace
