/*
 * Takes a drawing or the whole window out of the program as a file, a clipboard image or a printed
 * page, and builds the context menu that offers this. Menu entries call the ask functions, which
 * run a dialog and hand the answer to the saving or printing functions. PNG and clipboard copies
 * of a drawing use its pixels, while SVG, PDF and print redraw it as vectors through paintDrawing.
 * Files are written through QSaveFile, so a failed save leaves an earlier file of that name as it
 * was. The folder of the last successful save is remembered while the program runs.
 */
#include "pictures.h"

#include "app.h"
#include "form.h"
#include "surface.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace common {
namespace {

constexpr double kScreenDpi = 96;  // logical pixels per inch
constexpr double kPointsPerInch = 72;

// The size of a surface's user area at 100 %, logical pixels: the area its
// vector drawing covers.
QSizeF baseSize(const Surface& s) { return QSizeF(s.baseInnerSize()).expandedTo(QSizeF(1, 1)); }

// Draws a surface's picture as vectors with its user area's upper-left corner
// at the painter's origin, size at 100 % times the painter's scale.
void paintDrawing(QPainter& p, const Surface& s) {
    const QSizeF size = baseSize(s);
    p.save();
    // paintWindow calls this with a clip that spares the controls lying over the drawing.
    // Intersecting keeps that clip; replacing it would paint across them. A painter without a clip
    // simply gets the drawing's own rectangle.
    p.setClipRect(QRectF(QPointF(), size), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.fillRect(QRectF(QPointF(), size), QColor::fromRgb(s.backColor()));
    s.render(p);
    p.restore();
}

// The window with its controls in logical pixels at the painter's origin;
// drawings as vectors when asked, else as the pixels they show.
void paintWindow(Form& window, QPainter& p, bool vectorDrawings) {
    window.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (!vectorDrawings) return;
    // The drawings once more as vectors over their pixels, leaving out what
    // the controls stacked above them (later siblings) cover.
    const QObjectList& children = window.children();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const auto* s = qobject_cast<const Surface*>(children[i]);
        // isVisibleTo asks whether the drawing would show if the window did, so a window not on
        // the screen can be painted too.
        if (!s || !s->isVisibleTo(&window)) continue;
        const QSize inner = s->innerSize();
        // The inner area sits centred in the widget: with a width of 204 and an inner width of
        // 200, the drawing starts 2 pixels in, and the frame already rendered around it stays
        // untouched.
        const QPoint corner = s->pos() + QPoint((s->width() - inner.width()) / 2, (s->height() - inner.height()) / 2);
        QRegion visible(QRect(corner, inner));
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const auto* above = qobject_cast<const QWidget*>(children[j]);
            // Dialogs and menus opened on the window are its children as well, but their geometry
            // is in screen coordinates and they cover nothing here, so windows are left out.
            if (above && !above->isWindow() && above->isVisibleTo(&window)) visible -= above->geometry();
        }
        if (visible.isEmpty()) continue;
        p.save();
        p.setClipRegion(visible);
        p.translate(corner);
        const QSizeF base = baseSize(*s);
        // Maps the 100 % size onto the size now shown: a base width of 400 shown 600 wide gives
        // 1.5. Each axis has its own factor, so the drawing fills the inner area exactly even
        // where rounding differs. baseSize is at least 1 x 1, so neither division is by zero.
        p.scale(inner.width() / base.width(), inner.height() / base.height());
        paintDrawing(p, *s);
        p.restore();
    }
}

// Paints content of that size scaled to fit area, centred across it and at its top.
void paintFitted(QPainter& p, QSizeF content, QRectF area, const std::function<void(QPainter&)>& paint) {
    // The smaller ratio makes both sides fit: 400 x 300 in an area of 1000 x 600 gives min(2.5, 2)
    // = 2, so the content becomes 800 x 600 and starts 100 from the left. Neither side of the
    // content may be zero.
    const double k = std::min(area.width() / content.width(), area.height() / content.height());
    p.save();
    p.translate(area.left() + (area.width() - content.width() * k) / 2, area.top());
    p.scale(k, k);
    paint(p);
    p.restore();
}

bool failed(QSaveFile& out, QString* error, const QString& reason = {}) {
    // The device's own message is read before the writing is cancelled. Callers that know better
    // what went wrong pass a reason instead. The result is false in every case, so a caller can
    // return this call directly.
    if (error) *error = reason.isEmpty() ? out.errorString() : reason;
    out.cancelWriting();
    return false;
}

// Only a successful commit puts the finished file in place under its final name; until then the
// output is in a temporary file.
bool commit(QSaveFile& out, QString* error) {
    if (out.commit()) return true;
    if (error) *error = out.errorString();
    return false;
}

bool writeSvg(QSaveFile& out, const Surface& s, QString* error) {
    const QSizeF size = baseSize(s);
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(), size));
    // The resolution gives the pixels a physical size: a drawing 384 pixels wide comes out 4
    // inches wide.
    svg.setResolution(static_cast<int>(kScreenDpi));
    svg.setTitle(s.window()->windowTitle());
    QPainter p;
    if (!p.begin(&svg)) return failed(out, error, QStringLiteral("the drawing could not be written"));
    paintDrawing(p, s);
    // The generator writes the document out when painting ends, so this has to come before the
    // commit.
    p.end();
    return commit(out, error);
}

bool writePdf(QSaveFile& out, const Surface& s, QString* error) {
    const QSizeF size = baseSize(s);
    QPdfWriter pdf(&out);
    pdf.setTitle(s.window()->windowTitle());
    pdf.setCreator(QGuiApplication::applicationName());
    pdf.setResolution(static_cast<int>(kScreenDpi));
    // One page the drawing's size, one point per 4/3 pixel as on a 96-DPI screen.
    const QPageSize page(size * (kPointsPerInch / kScreenDpi), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // For a drawing of 400 x 300 pixels the page is 300 x 225 points. ExactMatch above keeps Qt
    // from substituting a standard paper size close to it, and the empty margins leave the whole
    // page to the drawing.
    pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&pdf)) return failed(out, error, QStringLiteral("the document could not be written"));
    // Fitting to the page's own pixel size takes up any small difference left by rounding the
    // page.
    paintFitted(p, size, QRectF(0, 0, pdf.width(), pdf.height()), [&](QPainter& q) { paintDrawing(q, s); });
    // Ending the painter completes the document, so it comes before the commit.
    p.end();
    return commit(out, error);
}

QString lastDirectory;  // where the last picture went, for the next dialog

QString startFile(const QString& name) {
    // The first call settles on the pictures folder, or the home directory when there is none;
    // later calls keep whatever folder is set.
    if (lastDirectory.isEmpty()) {
        lastDirectory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (lastDirectory.isEmpty() || !QDir(lastDirectory).exists()) lastDirectory = QDir::homePath();
    }
    return QDir(lastDirectory).filePath(name);
}

void warnNotSaved(QWidget* window, const QString& file, const QString& reason) {
    QMessageBox::warning(window, QStringLiteral("Picture not saved"),
                         QStringLiteral("Could not save \"%1\": %2.").arg(QDir::toNativeSeparators(file), reason));
}

const char* extension(PictureFormat f) {
    switch (f) {
    case PictureFormat::Svg: return ".svg";
    case PictureFormat::Pdf: return ".pdf";
    case PictureFormat::Png: break;
    }
    return ".png";
}

std::optional<PictureFormat> formatOfName(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("png")) return PictureFormat::Png;
    if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
    if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
    return std::nullopt;
}

}  // namespace

Surface* mainSurface(const QWidget& window) {
    Surface* best = nullptr;
    // Starting below zero lets even a drawing of zero area be chosen. Of equal areas the first
    // found stays, as only a strictly larger one replaces it. The result is null when no drawing
    // is visible.
    qint64 bestArea = -1;
    for (Surface* s : window.findChildren<Surface*>()) {
        if (!s->isVisibleTo(&window)) continue;
        const qint64 area = qint64(s->width()) * s->height();
        if (area > bestArea) best = s, bestArea = area;
    }
    return best;
}

PictureFormat pictureFormat(const QString& file, const QString& filter) {
    // An extension in the name outranks the dialog's filter: "a.svg" under the PDF filter is SVG.
    // PNG is the answer when neither decides.
    if (const auto f = formatOfName(file)) return *f;
    if (filter.contains(QLatin1String("*.svg"))) return PictureFormat::Svg;
    if (filter.contains(QLatin1String("*.pdf"))) return PictureFormat::Pdf;
    return PictureFormat::Png;
}

QString withExtension(const QString& file, PictureFormat format) {
    if (formatOfName(file)) return file;
    return file + QLatin1String(extension(format));
}

QString defaultFileName(const QString& title, PictureFormat format) {
    QString name;
    for (const QChar c : title.simplified()) {
        // Anything else, path separators included, becomes an underscore: "Line: A/B" gives "Line_
        // A_B". Leading dots are then dropped, since on Unix they would hide the file.
        const bool keep = c.isLetterOrNumber() || c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == ',';
        name += keep ? c : QChar('_');
    }
    while (name.startsWith('.')) name.remove(0, 1);
    // Reached with an empty title or one made of dots alone.
    if (name.isEmpty()) name = QStringLiteral("picture");
    return name + QLatin1String(extension(format));
}

bool saveImage(const QImage& image, const QString& file, QString* error) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return failed(out, error);
    if (!image.save(&out, "PNG")) return failed(out, error, QStringLiteral("the image could not be written"));
    return commit(out, error);
}

bool savePicture(const Surface& surface, const QString& file, QString* error) {
    // No filter is known here, so a name without one of the three extensions means PNG.
    // askSavePicture therefore puts the filter's choice into the name before calling.
    const PictureFormat format = pictureFormat(file);
    if (format == PictureFormat::Png) return saveImage(surface.userImage(), file, error);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return failed(out, error);
    return format == PictureFormat::Svg ? writeSvg(out, surface, error) : writePdf(out, surface, error);
}

QImage windowImage(Form& window, double scale) {
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0)) scale = 1;
    const QSize size(static_cast<int>(std::lround(window.width() * scale)),
                     static_cast<int>(std::lround(window.height() * scale)));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(window.palette().color(QPalette::Window));
    // With the ratio set before painting, the painter keeps working in the window's logical
    // pixels: a 640 x 480 window at scale 2 fills 1280 x 960 real ones.
    image.setDevicePixelRatio(scale);
    {
        QPainter p(&image);
        // At scale 1 the drawings' pixels are already right; at other scales they would be
        // stretched, so they are redrawn as vectors.
        paintWindow(window, p, scale != 1);
    }
    // The painter's block has ended, so the image may be changed again; a ratio of 1 makes its
    // size count real pixels for the caller.
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Aims at twice the 100 % size without ever shrinking: zoom 100 gives 2, zoom 160 gives 1.25, and
// from 200 upward it stays 1.
double windowPrintScale(const Form& window) { return std::max(1.0, 200.0 / window.zoom()); }

void copyPicture(const Surface& surface) { QGuiApplication::clipboard()->setImage(surface.userImage()); }

bool printPicture(const Surface& surface, QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    paintFitted(p, baseSize(surface), QRectF(0, 0, printer.width(), printer.height()),
                [&](QPainter& q) { paintDrawing(q, surface); });
    // The job is complete only once the painter ends, so its result is the function's answer.
    return p.end();
}

bool printWindow(Form& window, QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    // The window is measured at its present zoom and then fitted to the page, so zooming it hardly
    // alters the printout.
    paintFitted(p, window.size(), QRectF(0, 0, printer.width(), printer.height()),
                [&](QPainter& q) { paintWindow(window, q, true); });
    return p.end();
}

void askSavePicture(Form& window, const Surface& surface) {
    const QString filters = QStringList{kPngFilter, kSvgFilter, kPdfFilter}.join(QLatin1String(";;"));
    // Goes in as the preselected filter and comes back as the one the user chose.
    QString filter = QString::fromLatin1(kPngFilter);
    QString file = QFileDialog::getSaveFileName(&window, QStringLiteral("Save picture as"),
                                                startFile(defaultFileName(window.windowTitle(), PictureFormat::Png)),
                                                filters, &filter);
    if (file.isEmpty()) return;
    file = withExtension(file, pictureFormat(file, filter));
    QString error;
    // The folder is remembered only after a successful save, so a place that could not be written
    // is not offered next time.
    if (savePicture(surface, file, &error)) lastDirectory = QFileInfo(file).absolutePath();
    else warnNotSaved(&window, file, error);
}

void askSaveWindow(Form& window) {
    QString file = QFileDialog::getSaveFileName(&window, QStringLiteral("Save window as"),
                                                startFile(defaultFileName(window.windowTitle(), PictureFormat::Png)),
                                                QString::fromLatin1(kPngFilter));
    if (file.isEmpty()) return;
    file = withExtension(file, PictureFormat::Png);
    QString error;
    if (saveImage(windowImage(window, windowPrintScale(window)), file, &error))
        lastDirectory = QFileInfo(file).absolutePath();
    else warnNotSaved(&window, file, error);
}

void askPrint(Form& window, const Surface* surface) {
    // High resolution works at the printer's dot density, not the screen's; paintFitted scales the
    // content up to it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(window.windowTitle());
    QPrintDialog dialog(&printer, &window);
    if (dialog.exec() != QDialog::Accepted) return;
    // A null surface stands for the whole window.
    const bool printed = surface ? printPicture(*surface, printer) : printWindow(window, printer);
    if (!printed) QMessageBox::warning(&window, QStringLiteral("Not printed"), QStringLiteral("The printer could not be started."));
}

namespace {

// The menus' look at a zoom: the Fusion style sizes an entry for its text with
// a check column of fixed width but draws the column as wide as 0.79 of the
// entry's height, so with a zoomed font the text was cut in the middle
// ("Fit t\u2026creen"). Zoomed menus give each entry that difference more.
class ZoomedMenuStyle : public QProxyStyle {
public:
    ZoomedMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        // An entry 40 high gets 31 - 21 = 10 pixels more; at 22 high the sum is 17 - 21, which max
        // turns into no change.
        if (type == CT_MenuItem) s.rwidth() += std::max(0, static_cast<int>(s.height() * 0.79) - 21);
        return s;
    }
};

// A popup has no parent font: it grows with the window for the projector.
void zoomMenu(QMenu& menu, int zoom) {
    if (zoom == 100) return;
    // One style is shared by all zoomed menus, because setStyle does not take ownership of it.
    static ZoomedMenuStyle* style = new ZoomedMenuStyle;  // lives as long as the program
    menu.setStyle(style);
    QFont f = menu.font();
    // A font is sized either in pixels or in points, and pixelSize() is -1 for the latter; a
    // 10-point font at 150 % then becomes 15 points.
    if (f.pixelSize() > 0) f.setPixelSize(zoomedFontPixels(f.pixelSize(), zoom));
    else f.setPointSizeF(f.pointSizeF() * zoom / 100.0);
    menu.setFont(f);
}

}  // namespace

void execWindowMenu(Form& window, Surface* target, QPoint globalPos) {
    // Away from any drawing target is null, and the picture entries act on the main drawing. With
    // no visible drawing picture is null too; those entries are then disabled, so their handlers
    // never dereference it.
    Surface* picture = target ? target : mainSurface(window);
    // The copy and save shortcuts are shown only when the entries would act on the main drawing.
    const bool isMain = picture && picture == mainSurface(window);
    QMenu menu(&window);
    zoomMenu(menu, window.zoom());
    auto entry = [&](QMenu& m, const char* text, const std::function<void()>& run, QKeySequence keys = {}) {
        QAction* a = m.addAction(QString::fromUtf8(text));
        // The shortcut is shown where it does what the entry does, in this
        // context menu too (the desktop's default may hide it there).
        a->setShortcut(keys);
        a->setShortcutVisibleInContextMenu(true);
        // Naming the window as context ties the handler to its lifetime.
        QObject::connect(a, &QAction::triggered, &window, run);
        return a;
    };
    entry(menu, kCopyPictureText, [picture] { copyPicture(*picture); },
          isMain ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) : QKeySequence())->setEnabled(picture);
    entry(menu, kSavePictureText, [&window, picture] { askSavePicture(window, *picture); },
          isMain ? QKeySequence(Qt::CTRL | Qt::Key_S) : QKeySequence())->setEnabled(picture);
    entry(menu, kSaveWindowText, [&window] { askSaveWindow(window); });
    // Over a drawing Print prints that drawing; elsewhere the whole window, as Ctrl+P does.
    entry(menu, kPrintText, [&window, target] { askPrint(window, target); },
          target ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.addSeparator();
    // Capped at what the screen holds: if the next step were 150 but only 100 fits, this is 100
    // and Zoom in is disabled.
    const int larger = std::min(nextZoomStep(window.zoom(), +1), window.fittingZoom());
    entry(menu, kZoomInText, [&window] { window.zoomIn(); }, QKeySequence(Qt::CTRL | Qt::Key_Plus))
        ->setEnabled(larger > window.zoom());
    entry(menu, kZoomOutText, [&window] { window.zoomOut(); }, QKeySequence(Qt::CTRL | Qt::Key_Minus))
        ->setEnabled(window.zoom() > kMinZoom);
    QMenu* zoom = menu.addMenu(QString::fromUtf8(kZoomText));
    // The submenu is a popup of its own and takes over neither the style nor the font of its
    // parent menu.
    zoomMenu(*zoom, window.zoom());
    // The group makes the check marks exclusive; the submenu owns it.
    auto* steps = new QActionGroup(zoom);
    for (int step : kZoomSteps) {
        QAction* a = entry(*zoom, "", [&window, step] { window.setZoom(step); },
                           step == 100 ? QKeySequence(Qt::CTRL | Qt::Key_0) : QKeySequence());
        // The text is set here because entry takes a plain string, not a formatted one.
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
    // Waits until the menu closes, which keeps this local menu and its actions alive while a
    // choice is handled.
    menu.exec(globalPos);
}

}  // namespace common
