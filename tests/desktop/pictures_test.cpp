// Zoom for a projector and pictures for worksheets, on the three real windows:
// every control follows the zoom and comes back exactly, fields keep what the
// student typed, the keys and the context menu work, and the pictures written
// hold what the window shows.
#include "orbisk_window.h"
#include "travel_window.h"
#include "vantrel_window.h"

#include "pictures.h"
#include "surface.h"
#include "zoom.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using common::Form;
using common::Surface;

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<Form>()> make;
    const char* mainSurface;  // objectName of the drawing the window's picture entries mean
    const char* field;        // a field the student types into
    const char* label;        // a label: the window, not a drawing, lies under it
    std::function<void(Form&)> draw;  // the program's own drawing
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

void click(Form& w, const char* button) { QTest::mouseClick(w.require<QPushButton>(button), Qt::LeftButton); }

const WindowCase kWindows[] = {
    {"Vantrel", [] { return std::make_unique<vantrel::VantrelWindow>(); }, "Slide", "PositionVar", "Label1",
     [](Form& w) {
         // Activate has drawn the carriage; a termination lights the meter and the lamps.
         auto* list = w.require<common::ListBox>("Load");
         list->setCurrentRow(6);
     }},
    {"Orbisk", [] { return std::make_unique<orbisk::OrbiskWindow>(); }, "SC", "Realvalue", "LabelReal",
     [](Form& w) {
         click(w, "FullSC");
         click(w, "Plot");
     }},
    {"Travel",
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
    EXPECT_EQ(window->size(), QSize(common::zoomedPixels(table.width(), 200), common::zoomedPixels(table.height(), 200)));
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
    EXPECT_EQ(copied.size(), main->innerSize());
    EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) == main->userImage());
    EXPECT_EQ(window->zoom(), 100);
}

TEST_P(WindowPictures, TheContextMenuOffersPicturesZoomHelpAndAbout) {
    const QStringList expected{"Copy picture", "Save picture as\u2026", "Save window as\u2026", "Print\u2026", "Zoom in",
                               "Zoom out", "Zoom", "Help", "About", "Quit"};
    // Over the main drawing, over every other drawing and over a label of the window.
    QApplication::clipboard()->clear();
    auto* label = window->require<QLabel>(GetParam().label);
    EXPECT_EQ(contextMenu(label, QPoint(2, 2), [](QMenu& m) { entry(m, "Copy picture")->trigger(); }), expected);
    EXPECT_EQ(QApplication::clipboard()->image().size(), main->innerSize()) << "the window's picture is its main drawing";
    for (Surface* s : window->findChildren<Surface*>()) {
        QApplication::clipboard()->clear();
        EXPECT_EQ(contextMenu(s, QPoint(s->width() / 2, s->height() / 2),
                              [](QMenu& m) { entry(m, "Copy picture")->trigger(); }),
                  expected);
        const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(copied == s->userImage()) << s->objectName().toStdString() << ": the drawing under the mouse";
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
// shortcut after a tab when that is shown).
struct MenuOptions : QMenu {
    static QStyleOptionMenuItem of(QMenu& menu, QAction* a) {
        QStyleOptionMenuItem option;
        static_cast<MenuOptions&>(menu).initStyleOption(&option, a);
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
    const std::map<QString, QString> shortcuts{
        {"Copy picture", "Ctrl+Shift+C"}, {"Save picture as\u2026", "Ctrl+S"}, {"Print\u2026", "Ctrl+P"},
        {"Zoom in", "Ctrl++"}, {"Zoom out", "Ctrl+-"}, {"100 %", "Ctrl+0"}, {"Help", "F1"}, {"Quit", "Ctrl+Q"}};
    for (int zoom : common::kZoomSteps) {
        window->setZoom(zoom);
        ASSERT_EQ(window->zoom(), zoom);
        int shown = 0;
        contextMenu(label, QPoint(2, 2), [&](QMenu& m) {
            QMenu* steps = entry(m, "Zoom")->menu();
            ASSERT_NE(steps, nullptr);
            for (QMenu* menu : {&m, steps}) {
                EXPECT_GE(menu->font().pixelSize() > 0 ? menu->font().pixelSize() : menu->font().pointSizeF() * 4 / 3,
                          QApplication::font(menu).pointSizeF() * 4 / 3 * zoom / 100 - 1) << zoom;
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
            const QColor got = drawn.pixelColor(x, y), want = QColor::fromRgb(c);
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
    EXPECT_TRUE(file.read(5).startsWith("%PDF")) << "not a PDF";
    EXPECT_GT(file.size(), 500);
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
            EXPECT_LT(inPicture / (4 * area), onScreen / area + 0.2) << b->objectName().toStdString() << " under "
                                                                    << s->objectName().toStdString();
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
        EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    }
}

std::string caseName(const testing::TestParamInfo<WindowCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(ThreeWindows, WindowPictures, testing::ValuesIn(kWindows), caseName);

}  // namespace
