#include "window_menu.h"

#include "form.h"
#include "help.h"
#include "pictures.h"
#include "surface.h"
#include "zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <functional>

namespace common {

void installWindowMenu(Form& window) {
    QObject::connect(&window, &Form::menuRequested, &window,
                     [&window](Surface* target, QPoint globalPos) { execWindowMenu(window, target, globalPos); });
    auto add = [&window](QKeySequence keys, auto run) {
        auto* a = new QAction(&window);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(a, &QAction::triggered, &window, run);
        window.addAction(a);
    };
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [&window] {
        if (const Surface* s = mainSurface(window)) copyPicture(*s);
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [&window] {
        if (const Surface* s = mainSurface(window)) askSavePicture(window, *s);
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), [&window] { askPrint(window, surfaceAt(window, QCursor::pos())); });
}

namespace {

// The menus' look at a zoom: the Fusion style sizes an entry for its text with
// a check column of fixed width but draws the column as wide as 0.79 of the
// entry's height, so with a zoomed font the text was cut in the middle
// ("Fit t\u2026creen"). Zoomed menus give each entry that difference more.
constexpr double kCheckColumnPerHeight = 0.79;  // drawn check column / entry height
constexpr int kCheckColumnPixels = 21;          // the check column the entry is sized for
class ZoomedMenuStyle : public QProxyStyle {
public:
    ZoomedMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) s.rwidth() += std::max(0, static_cast<int>(s.height() * kCheckColumnPerHeight) - kCheckColumnPixels);
        return s;
    }
};

// A popup has no parent font: it grows with the window for the projector.
void zoomMenu(QMenu& menu, int zoom) {
    if (zoom == 100) return;
    static ZoomedMenuStyle* style = new ZoomedMenuStyle;  // lives as long as the program
    menu.setStyle(style);
    QFont f = menu.font();
    if (f.pixelSize() > 0) f.setPixelSize(zoomedFontPixels(f.pixelSize(), zoom));
    else f.setPointSizeF(f.pointSizeF() * zoom / 100.0);
    menu.setFont(f);
}

}  // namespace

void execWindowMenu(Form& window, Surface* target, QPoint globalPos) {
    Surface* picture = target ? target : mainSurface(window);
    const bool isMain = picture && picture == mainSurface(window);
    QMenu menu(&window);
    zoomMenu(menu, window.zoom());
    auto entry = [&](QMenu& m, const char* text, const std::function<void()>& run, QKeySequence keys = {}) {
        QAction* a = m.addAction(QString::fromUtf8(text));
        // The shortcut is shown where it does what the entry does, in this
        // context menu too (the desktop's default may hide it there).
        a->setShortcut(keys);
        a->setShortcutVisibleInContextMenu(true);
        QObject::connect(a, &QAction::triggered, &window, run);
        return a;
    };
    // The program's own entries first.
    const std::vector<MenuItem> own = window.menuItems();
    for (const MenuItem& item : own) {
        QAction* a = entry(menu, item.caption.c_str(), [&window, action = item.action] { window.menuChosen(action); });
        a->setCheckable(item.checkable);
        a->setChecked(item.checked);
        a->setEnabled(item.enabled);
    }
    if (!own.empty()) menu.addSeparator();
    entry(menu, kCopyPictureText, [picture] { copyPicture(*picture); },
          isMain ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) : QKeySequence())->setEnabled(picture);
    entry(menu, kSavePictureText, [&window, picture] { askSavePicture(window, *picture); },
          isMain ? QKeySequence(Qt::CTRL | Qt::Key_S) : QKeySequence())->setEnabled(picture);
    entry(menu, kSaveWindowText, [&window] { askSaveWindow(window); });
    // Over a drawing Print prints that drawing, elsewhere the whole window:
    // Ctrl+P does the same where the pointer is, so it is shown in both.
    entry(menu, kPrintText, [&window, target] { askPrint(window, target); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.addSeparator();
    const int larger = std::min(nextZoomStep(window.zoom(), +1), window.fittingZoom());
    entry(menu, kZoomInText, [&window] { window.zoomIn(); }, QKeySequence(Qt::CTRL | Qt::Key_Plus))
        ->setEnabled(larger > window.zoom());
    entry(menu, kZoomOutText, [&window] { window.zoomOut(); }, QKeySequence(Qt::CTRL | Qt::Key_Minus))
        ->setEnabled(window.zoom() > kMinZoom);
    QMenu* zoom = menu.addMenu(QString::fromUtf8(kZoomText));
    zoomMenu(*zoom, window.zoom());
    auto* steps = new QActionGroup(zoom);
    for (int step : kZoomSteps) {
        QAction* a = entry(*zoom, "", [&window, step] { window.setZoom(step); },
                           step == 100 ? QKeySequence(Qt::CTRL | Qt::Key_0) : QKeySequence());
        a->setText(QStringLiteral("%1 %").arg(step));
        a->setCheckable(true);
        a->setChecked(step == window.zoom());
        // A step larger than the screen holds is there but cannot be chosen.
        a->setEnabled(step <= window.fittingZoom());
        steps->addAction(a);
    }
    zoom->addSeparator();
    entry(*zoom, kFitToScreenText, [&window] { window.setZoom(window.fittingZoom()); });
    menu.addSeparator();
    entry(menu, kHelpText, [&window] { showHelp(&window); }, QKeySequence(Qt::Key_F1));
    entry(menu, kAboutText, [&window] { showAbout(&window); });
    menu.addSeparator();
    // As Ctrl+Q and closing the window: the program ends.
    entry(menu, kQuitText, [&window] { window.close(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));
    menu.exec(globalPos);
}

}  // namespace common
