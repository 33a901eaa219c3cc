#include "window_menu.h"

#include "form.h"
#include "help.h"
#include "midend/menu_model.h"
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
    const auto keys = [](const char* text) {
        return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
    };
    add(keys(midend::kCopyPictureKeys), [&window] {
        if (const Surface* s = mainSurface(window)) copyPicture(*s);
    });
    add(keys(midend::kSavePictureKeys), [&window] {
        if (const Surface* s = mainSurface(window)) askSavePicture(window, *s);
    });
    add(keys(midend::kPrintKeys), [&window] { askPrint(window, surfaceAt(window, QCursor::pos())); });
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
        if (type == CT_MenuItem)
            s.rwidth() += std::max(0, static_cast<int>(s.height() * kCheckColumnPerHeight) - kCheckColumnPixels);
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
    midend::MenuState state;
    state.shell = midend::ShellKind::Desktop;
    state.hasPicture = picture;
    state.pictureIsMain = picture && picture == mainSurface(window);
    state.own = window.menuItems();
    state.zoom = window.zoom();
    state.fittingZoom = window.fittingZoom();
    // What the chosen entry does.
    auto run = [&window, picture, target](const midend::MenuEntry& e) {
        switch (e.command) {
            case midend::Command::CopyPicture:
                copyPicture(*picture);
                break;
            case midend::Command::SavePicture:
            case midend::Command::SavePicturePng:
            case midend::Command::SavePictureSvg:
                askSavePicture(window, *picture);
                break;
            case midend::Command::SaveWindow:
                askSaveWindow(window);
                break;
            case midend::Command::Print:
                askPrint(window, target);
                break;
            case midend::Command::Program:
                window.menuChosen(e.value);
                break;
            case midend::Command::Zoom:
                window.setZoom(e.value);
                break;
            case midend::Command::Help:
                showHelp(&window);
                break;
            case midend::Command::About:
                showAbout(&window);
                break;
            // As Ctrl+Q and closing the window: the program ends.
            case midend::Command::Quit:
                window.close();
                break;
            case midend::Command::None:
                break;
        }
    };
    QMenu menu(&window);
    zoomMenu(menu, window.zoom());
    std::vector<QMenu*> into{&menu};
    QActionGroup* group = nullptr;
    for (const midend::MenuEntry& e : midend::windowMenu(state)) {
        QMenu& m = *into.back();
        switch (e.kind) {
            case midend::MenuEntry::Kind::Separator:
                m.addSeparator();
                continue;
            case midend::MenuEntry::Kind::BeginSubmenu: {
                QMenu* sub = m.addMenu(QString::fromUtf8(e.caption));
                zoomMenu(*sub, window.zoom());
                into.push_back(sub);
                group = new QActionGroup(sub);
                continue;
            }
            case midend::MenuEntry::Kind::EndSubmenu:
                into.pop_back();
                continue;
            case midend::MenuEntry::Kind::Entry:
                break;
        }
        QAction* a = m.addAction(QString::fromUtf8(e.caption));
        // The shortcut is shown where it does what the entry does, in this
        // context menu too (the desktop's default may hide it there).
        a->setShortcut(QKeySequence::fromString(QString::fromStdString(e.keys), QKeySequence::PortableText));
        a->setShortcutVisibleInContextMenu(true);
        a->setCheckable(e.checkable);
        a->setChecked(e.checked);
        a->setEnabled(e.enabled);
        if (e.exclusive && group) group->addAction(a);
        QObject::connect(a, &QAction::triggered, &window, [run, e] { run(e); });
    }
    menu.exec(globalPos);
}

}  // namespace common
