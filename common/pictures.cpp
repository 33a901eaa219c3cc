#include "pictures.h"

#include "app.h"
#include "form.h"
#include "safe_write.h"
#include "surface.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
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
#include <QStandardPaths>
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
        if (!s || !s->isVisibleTo(&window)) continue;
        const QSize inner = s->innerSize();
        const QPoint corner = s->pos() + QPoint((s->width() - inner.width()) / 2, (s->height() - inner.height()) / 2);
        QRegion visible(QRect(corner, inner));
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const auto* above = qobject_cast<const QWidget*>(children[j]);
            if (above && !above->isWindow() && above->isVisibleTo(&window)) visible -= above->geometry();
        }
        if (visible.isEmpty()) continue;
        p.save();
        p.setClipRegion(visible);
        p.translate(corner);
        const QSizeF base = baseSize(*s);
        p.scale(inner.width() / base.width(), inner.height() / base.height());
        paintDrawing(p, *s);
        p.restore();
    }
}

// Paints content of that size scaled to fit area, centred across it and at its top.
void paintFitted(QPainter& p, QSizeF content, QRectF area, const std::function<void(QPainter&)>& paint) {
    const double k = std::min(area.width() / content.width(), area.height() / content.height());
    p.save();
    p.translate(area.left() + (area.width() - content.width() * k) / 2, area.top());
    p.scale(k, k);
    paint(p);
    p.restore();
}

// The picture's bytes, made in memory: nothing is written to the file until
// all of them are there, so a failure halfway never touches it.
std::optional<QByteArray> pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> svgBytes(const Surface& s) {
    const QSizeF size = baseSize(s);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(), size));
    svg.setResolution(static_cast<int>(kScreenDpi));
    svg.setTitle(s.window()->windowTitle());
    QPainter p;
    if (!p.begin(&svg)) return std::nullopt;
    paintDrawing(p, s);
    if (!p.end()) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> pdfBytes(const Surface& s) {
    const QSizeF size = baseSize(s);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(s.window()->windowTitle());
        pdf.setCreator(QGuiApplication::applicationName());
        pdf.setResolution(static_cast<int>(kScreenDpi));
        // One page the drawing's size, one point per 4/3 pixel as on a 96-DPI screen.
        const QPageSize page(size * (kPointsPerInch / kScreenDpi), QPageSize::Point, QString(), QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
        QPainter p;
        if (!p.begin(&pdf)) return std::nullopt;
        paintFitted(p, size, QRectF(0, 0, pdf.width(), pdf.height()), [&](QPainter& q) { paintDrawing(q, s); });
        if (!p.end()) return std::nullopt;
    }
    return bytes;
}

bool written(const std::optional<QByteArray>& bytes, const QString& file, QString* error) {
    if (!bytes) {
        if (error) *error = QStringLiteral("The picture could not be made.");
        return false;
    }
    return writeWholeFile(file, *bytes, error);
}

QString lastDirectory;  // where the last picture went, for the next dialog

QString startFile(const QString& name) {
    if (lastDirectory.isEmpty()) {
        lastDirectory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (lastDirectory.isEmpty() || !QDir(lastDirectory).exists()) lastDirectory = QDir::homePath();
    }
    return QDir(lastDirectory).filePath(name);
}

// The failure and its reason; an old file of that name is still there as it was.
void warnNotSaved(QWidget* window, const QString& file, const QString& reason, bool existed,
                  const QString& title = QStringLiteral("Picture not saved"),
                  const QString& what = QStringLiteral("Could not save \"%1\".")) {
    QString text = what.arg(QDir::toNativeSeparators(file)) + QLatin1Char('\n') + reason;
    if (existed) text += QStringLiteral("\nThe file that was there is kept as it was.");
    QMessageBox::warning(window, title, text);
}

// Whether to replace a file that is there, asked for the very name that will
// be written (the extension added): No is the default.
bool askReplace(QWidget* window, const QString& file) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("File exists"),
                    QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName()),
                    QMessageBox::Yes | QMessageBox::No, window);
    box.setObjectName(QStringLiteral("replaceQuestion"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
    qint64 bestArea = -1;
    for (Surface* s : window.findChildren<Surface*>()) {
        if (!s->isVisibleTo(&window)) continue;
        const qint64 area = qint64(s->width()) * s->height();
        if (area > bestArea) best = s, bestArea = area;
    }
    return best;
}

PictureFormat pictureFormat(const QString& file, const QString& filter) {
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
        const bool keep = c.isLetterOrNumber() || c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == ',';
        name += keep ? c : QChar('_');
    }
    while (name.startsWith('.')) name.remove(0, 1);
    if (name.isEmpty()) name = QStringLiteral("picture");
    return name + QLatin1String(extension(format));
}

bool saveImage(const QImage& image, const QString& file, QString* error) {
    return written(pngBytes(image), file, error);
}

bool savePicture(const Surface& surface, const QString& file, QString* error) {
    switch (pictureFormat(file)) {
    case PictureFormat::Svg: return written(svgBytes(surface), file, error);
    case PictureFormat::Pdf: return written(pdfBytes(surface), file, error);
    case PictureFormat::Png: break;
    }
    return saveImage(surface.userImage(), file, error);
}

QImage windowImage(Form& window, double scale) {
    if (!(scale > 0)) scale = 1;
    const QSize size(static_cast<int>(std::lround(window.width() * scale)),
                     static_cast<int>(std::lround(window.height() * scale)));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(window.palette().color(QPalette::Window));
    image.setDevicePixelRatio(scale);
    {
        QPainter p(&image);
        paintWindow(window, p, scale != 1);
    }
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

double windowPrintScale(const Form& window) { return std::max(1.0, 200.0 / window.zoom()); }

void copyPicture(const Surface& surface) { QGuiApplication::clipboard()->setImage(surface.userImage()); }

bool printPicture(const Surface& surface, QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    paintFitted(p, baseSize(surface), QRectF(0, 0, printer.width(), printer.height()),
                [&](QPainter& q) { paintDrawing(q, surface); });
    return p.end();
}

bool printWindow(Form& window, QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    paintFitted(p, window.size(), QRectF(0, 0, printer.width(), printer.height()),
                [&](QPainter& q) { paintWindow(window, q, true); });
    return p.end();
}

namespace {

// Asks for the file a picture goes to, under the name it will really have
// (the chosen format's extension added), and the format. The dialog's own
// question would check the name as typed, without the extension: the
// question is asked here instead, and No goes back to the dialog. Empty when
// the teacher cancels.
QString askFileName(Form& window, const QString& title, const QStringList& filters, PictureFormat* format) {
    QString start = startFile(defaultFileName(window.windowTitle(), PictureFormat::Png));
    QString filter = filters.first();
    for (;;) {
        QString file = QFileDialog::getSaveFileName(&window, title, start, filters.join(QLatin1String(";;")), &filter,
                                                    QFileDialog::DontConfirmOverwrite);
        if (file.isEmpty()) return {};
        *format = pictureFormat(file, filter);
        file = withExtension(file, *format);
        if (!QFileInfo::exists(file) || askReplace(&window, file)) return file;
        start = file;
    }
}

}  // namespace

void askSavePicture(Form& window, const Surface& surface) {
    PictureFormat format = PictureFormat::Png;
    const QString file = askFileName(window, QStringLiteral("Save picture as"),
                                     {QString::fromLatin1(kPngFilter), QString::fromLatin1(kSvgFilter),
                                      QString::fromLatin1(kPdfFilter)},
                                     &format);
    if (file.isEmpty()) return;
    const bool existed = QFileInfo(file).isFile();
    QString error;
    if (savePicture(surface, file, &error)) lastDirectory = QFileInfo(file).absolutePath();
    else warnNotSaved(&window, file, error, existed);
}

void askSaveWindow(Form& window) {
    PictureFormat format = PictureFormat::Png;
    const QString file = askFileName(window, QStringLiteral("Save window as"), {QString::fromLatin1(kPngFilter)}, &format);
    if (file.isEmpty()) return;
    const bool existed = QFileInfo(file).isFile();
    QString error;
    if (saveImage(windowImage(window, windowPrintScale(window)), file, &error))
        lastDirectory = QFileInfo(file).absolutePath();
    else warnNotSaved(&window, file, error, existed);
}

bool printToFile(Form& window, const Surface* surface, const QPrinter& settings, const QString& file, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        // The page as the print dialog set it up: size, orientation, margins, resolution.
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(settings.pdfVersion());
        pdf.setResolution(settings.resolution());
        pdf.setPageLayout(settings.pageLayout());
        pdf.setTitle(settings.docName());
        pdf.setCreator(settings.creator().isEmpty() ? QGuiApplication::applicationName() : settings.creator());
        QPainter p;
        if (p.begin(&pdf)) {
            const QRectF area(0, 0, pdf.width(), pdf.height());
            if (surface) paintFitted(p, baseSize(*surface), area, [&](QPainter& q) { paintDrawing(q, *surface); });
            else paintFitted(p, window.size(), area, [&](QPainter& q) { paintWindow(window, q, true); });
            drawn = p.end();
        }
    }
    if (!drawn) {
        if (error) *error = QStringLiteral("The document could not be made.");
        return false;
    }
    return writeWholeFile(file, bytes, error);
}

void askPrint(Form& window, const Surface* surface) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(window.windowTitle());
    QPrintDialog dialog(&printer, &window);
    if (dialog.exec() != QDialog::Accepted) return;
    // Printed to a file: made whole in memory first, so that a full disk
    // leaves the old file as it was instead of a broken document.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString file = printer.outputFileName();
        const bool existed = QFileInfo(file).isFile();
        // The print dialog replaces a file without asking; a save never does.
        if (existed && !askReplace(&window, file)) return;
        QString error;
        if (!printToFile(window, surface, printer, file, &error))
            warnNotSaved(&window, file, error, existed, QStringLiteral("Not printed"),
                         QStringLiteral("Could not print to \"%1\"."));
        return;
    }
    const bool printed = surface ? printPicture(*surface, printer) : printWindow(window, printer);
    if (!printed) QMessageBox::warning(&window, QStringLiteral("Not printed"), QStringLiteral("The printer could not be started."));
}

void execWindowMenu(Form& window, Surface* target, QPoint globalPos) {
    Surface* picture = target ? target : mainSurface(window);
    const bool isMain = picture && picture == mainSurface(window);
    QMenu menu(&window);
    // A popup has no parent font: it grows with the window for the projector.
    if (window.zoom() != 100) {
        QFont f = menu.font();
        if (f.pixelSize() > 0) f.setPixelSize(zoomedFontPixels(f.pixelSize(), window.zoom()));
        else f.setPointSizeF(f.pointSizeF() * window.zoom() / 100.0);
        menu.setFont(f);
    }
    auto entry = [&](QMenu& m, const char* text, const std::function<void()>& run, QKeySequence keys = {}) {
        QAction* a = m.addAction(QString::fromUtf8(text));
        // The shortcut is shown where it does what the entry does.
        a->setShortcut(keys);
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
    QMenu* zoom = menu.addMenu(QString::fromUtf8(kZoomText));
    zoom->setFont(menu.font());
    auto* steps = new QActionGroup(zoom);
    for (int step : kZoomSteps) {
        QAction* a = entry(*zoom, "", [&window, step] { window.setZoom(step); },
                           step == 100 ? QKeySequence(Qt::CTRL | Qt::Key_0) : QKeySequence());
        a->setText(QStringLiteral("%1 %").arg(step));
        a->setCheckable(true);
        a->setChecked(step == window.zoom());
        steps->addAction(a);
    }
    zoom->addSeparator();
    entry(*zoom, kFitToScreenText, [&window] { window.setZoom(window.fittingZoom()); });
    menu.addSeparator();
    entry(menu, kHelpText, [&window] { showHelp(&window); });
    entry(menu, kAboutText, [&window] { showAbout(&window); });
    menu.exec(globalPos);
}

}  // namespace common
