#include "pictures.h"

#include "midend/dialogs.h"
#include "form.h"
#include "midend/picture_svg.h"
#include "midend/pictures_model.h"
#include "program.h"
#include "safe_write.h"
#include "surface.h"
#include "drawing/svg_writer.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace common {
namespace {

constexpr double kScreenDpi = 96;  // logical pixels per inch
constexpr double kPointsPerInch = 72;
// Copies and the window's picture are made at least as large as the window
// shows them at this zoom, sharp enough for a printed worksheet.
constexpr double kPictureZoom = 2.0;  // 200 %

// The size of a surface's user area at 100 %, logical pixels: the area its
// vector drawing covers.
QSizeF baseSize(const Surface& s) { return QSizeF(s.baseInnerSize()).expandedTo(QSizeF(1, 1)); }

// Draws a surface's picture as vectors with its user area's upper-left corner
// at the painter's origin, size at 100 % times the painter's scale; the
// background in paper's color when one is given.
void paintDrawing(QPainter& p, const Surface& s, std::optional<QRgb> paper = {}) {
    const QSizeF size = baseSize(s);
    p.save();
    p.setClipRect(QRectF(QPointF(), size), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.fillRect(QRectF(QPointF(), size), QColor::fromRgb(paper.value_or(s.backColor())));
    s.render(p, paper);
    p.restore();
}

// The window with its controls in logical pixels at the painter's origin;
// drawings as vectors when asked (their frames as the screen shows them), else
// as the pixels they show. The controls keep their stacking order.
void paintWindow(Form& window, QPainter& p, bool vectorDrawings) {
    if (!vectorDrawings) {
        window.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return;
    }
    window.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* child : window.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(&window)) continue;
        const auto* s = qobject_cast<const Surface*>(w);
        if (!s) {
            if (qobject_cast<QAbstractScrollArea*>(w)) {
                // A list's rows and scroll bar are widgets of their own whose
                // clipping a recording of painting commands loses: the list
                // goes onto the page as its pixels, at four times the screen's.
                constexpr double kListScale = 4;
                QImage image(w->size() * kListScale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(kListScale);
                image.fill(Qt::transparent);
                w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
                p.drawImage(QRectF(w->geometry()), image);
                continue;
            }
            // The painter's own transform carries the control's place.
            p.save();
            p.translate(w->pos());
            w->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            p.restore();
            continue;
        }
        p.save();
        p.translate(s->pos());
        p.setClipRect(QRect(QPoint(), s->size()), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        s->paintFrame(p);
        const QSize inner = s->innerSize();
        p.translate((s->width() - inner.width()) / 2, (s->height() - inner.height()) / 2);
        const QSizeF base = baseSize(*s);
        p.scale(inner.width() / base.width(), inner.height() / base.height());
        paintDrawing(p, *s);
        p.restore();
    }
}

// Paints content of that size scaled to fit area, centered across it and at its top.
void paintFitted(QPainter& p, QSizeF content, QRectF area, const std::function<void(QPainter&)>& paint) {
    const double k = std::min(area.width() / content.width(), area.height() / content.height());
    p.save();
    p.translate(area.left() + (area.width() - content.width() * k) / 2, area.top());
    p.scale(k, k);
    paint(p);
    p.restore();
}

// The picture's bytes, made in memory by write: nothing is written to the
// file until all of them are there, so a failure halfway never touches it.
std::optional<QByteArray> madeInMemory(const std::function<bool(QIODevice&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer)) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> pngBytes(const QImage& image) {
    return madeInMemory([&](QIODevice& out) { return !image.isNull() && image.save(&out, "PNG"); });
}

// The drawing as the core's SVG writer writes it for both shells, in the
// surface's own font (Print's font at 100 %).
std::optional<QByteArray> svgBytes(const Surface& s) {
    const QSize size = baseSize(s).toSize();
    const QFont font = printFont(s.font(), false, 1);
    const QFontMetricsF metrics(font);
    SvgShell shell;
    shell.fontFamily = font.family().toStdString();
    shell.fontPixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kScreenDpi / kPointsPerInch;
    shell.lineHeight = metrics.height();
    shell.ascent = metrics.ascent();
    shell.textWidth = [&s](const TextOp& t) {
        return QFontMetricsF(printFont(s.font(), t.bold, 1))
            .horizontalAdvance(QString::fromUtf8(t.text.data(), qsizetype(t.text.size())));
    };
    // An image without a drawing of its own goes in whole, as PNG.
    shell.picture = [](const RasterPicture& p) {
        return midend::pictureSvg(p, [](const RasterPicture& image) {
            const std::optional<QByteArray> png = pngBytes(static_cast<const QtPicture&>(image).image);
            return png ? "data:image/png;base64," + png->toBase64().toStdString() : std::string();
        });
    };
    shell.title = s.window()->windowTitle().toStdString();
    return QByteArray::fromStdString(writeSvg(s.record(), size.width(), size.height(), s.backColor(), shell));
}

std::optional<QByteArray> pdfBytes(const Surface& s) {
    return madeInMemory([&](QIODevice& out) {
        const QSizeF size = baseSize(s);
        QPdfWriter pdf(&out);
        pdf.setTitle(s.window()->windowTitle());
        pdf.setCreator(QGuiApplication::applicationName());
        pdf.setResolution(static_cast<int>(kScreenDpi));
        // One page the drawing's size, one point per 4/3 pixel as on a 96-DPI screen.
        const QPageSize page(size * (kPointsPerInch / kScreenDpi), QPageSize::Point, QString(), QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
        QPainter p;
        if (!p.begin(&pdf)) return false;
        paintFitted(p, size, QRectF(0, 0, pdf.width(), pdf.height()), [&](QPainter& q) { paintDrawing(q, s); });
        return p.end();
    });
}

bool written(const std::optional<QByteArray>& bytes, const QString& file, QString* error) {
    if (!bytes) {
        if (error) *error = QString::fromUtf8(midend::kPictureNotMade);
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

// A box of the core's texts over the window.
void showWarning(QWidget* window, const midend::Dialog& d) {
    QMessageBox::warning(window, QString::fromStdString(d.title), QString::fromStdString(d.text));
}

// The failure and its reason; an old file of that name is still there as it was.
void warnNotSaved(QWidget* window, const QString& file, const QString& reason, bool existed,
                  midend::Failed what = midend::Failed::Picture) {
    const std::string name = QDir::toNativeSeparators(file).toStdString();
    showWarning(window, midend::notSaved(what, name, reason.toStdString(), existed));
}

}  // namespace

bool askReplace(QWidget* window, const QString& file) {
    const midend::Dialog d = midend::replaceQuestion(QFileInfo(file).fileName().toStdString());
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(d.title), QString::fromStdString(d.text),
                    QMessageBox::Yes | QMessageBox::No, window);
    box.setObjectName(QString::fromStdString(d.name));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

namespace {

const char* extension(PictureFormat f) {
    switch (f) {
        case PictureFormat::Svg:
            return ".svg";
        case PictureFormat::Pdf:
            return ".pdf";
        case PictureFormat::Png:
            break;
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
    const QList<Surface*> surfaces = window.findChildren<Surface*>();
    std::vector<long long> areas;
    for (const Surface* s : surfaces) areas.push_back(s->isVisibleTo(&window) ? qint64(s->width()) * s->height() : -1);
    const int main = midend::largestDrawing(areas);
    return main < 0 ? nullptr : surfaces[main];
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

QString defaultFileName(const QWidget& drawingOrWindow, PictureFormat format) {
    const auto* surface = qobject_cast<const Surface*>(&drawingOrWindow);
    // A window beside the program's own (the sweep's) by its name, as the page names it.
    const std::string what = surface ? surface->pictureName().toStdString()
                                     : midend::windowPictureName(drawingOrWindow.objectName().toStdString());
    // A window of no program (a bare test window) is named after the drawing alone.
    const ProgramInfo* program = programOf(&drawingOrWindow);
    return QString::fromStdString(midend::pictureFileName(program ? program->name : "", what, extension(format)));
}

bool saveImage(const QImage& image, const QString& file, QString* error) {
    return written(pngBytes(image), file, error);
}

bool savePicture(const Surface& surface, const QString& file, QString* error) {
    switch (pictureFormat(file)) {
        case PictureFormat::Svg:
            return written(svgBytes(surface), file, error);
        case PictureFormat::Pdf:
            return written(pdfBytes(surface), file, error);
        case PictureFormat::Png:
            break;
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

double windowPrintScale(const Form& window) { return std::max(1.0, kPictureZoom * 100.0 / window.zoom()); }

QImage drawingImage(const Surface& surface, double scale) {
    if (!(scale > 0) || scale == surface.zoom()) return surface.userImage();
    const QSizeF base = baseSize(surface);
    const QSize size(static_cast<int>(std::lround(base.width() * scale)),
                     static_cast<int>(std::lround(base.height() * scale)));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(surface.backColor());
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size.width() / base.width(), size.height() / base.height());
        paintDrawing(p, surface);
    }
    return image;
}

double copyScale(const Surface& surface) { return std::max(kPictureZoom, surface.zoom()); }

void copyPicture(const Surface& surface) {
    QGuiApplication::clipboard()->setImage(drawingImage(surface, copyScale(surface)));
}

namespace {

// A print's page: a drawing on the paper's white (its own background is no
// part of it), fitted to the area.
void paintDrawingPage(QPainter& p, const QRectF& area, const Surface& surface) {
    paintFitted(p, baseSize(surface), area, [&](QPainter& q) { paintDrawing(q, surface, qRgb(255, 255, 255)); });
}

// A print's page: the window as it looks, fitted to the area. Qt renders
// widgets onto a printer through a picture of their pixels (each control a
// bitmap on the page); recorded first as painting commands, the controls
// reach the page as vectors and text too.
void paintWindowPage(QPainter& p, const QRectF& area, Form& window) {
    QPicture commands;
    {
        QPainter q(&commands);
        paintWindow(window, q, true);
    }
    paintFitted(p, window.size(), area, [&](QPainter& q) { q.drawPicture(0, 0, commands); });
}

}  // namespace

bool printPicture(const Surface& surface, QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    paintDrawingPage(p, QRectF(0, 0, printer.width(), printer.height()), surface);
    return p.end();
}

Surface* surfaceAt(const QWidget& window, QPoint globalPos) {
    QWidget* w = window.childAt(window.mapFromGlobal(globalPos));
    auto* s = qobject_cast<Surface*>(w);
    return s && s->window() == &window ? s : nullptr;
}

bool printWindow(Form& window, QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    paintWindowPage(p, QRectF(0, 0, printer.width(), printer.height()), window);
    return p.end();
}

namespace {

// Asks for the file a picture of named (a drawing or the window) goes to, under the name it will really have
// (the chosen format's extension added), and the format. The dialog's own
// question would check the name as typed, without the extension: the
// question is asked here instead, and No goes back to the dialog. Empty when
// the teacher cancels.
QString askFileName(Form& window, const QWidget& named, const QString& title, const QStringList& filters,
                    PictureFormat* format) {
    QString start = startFile(defaultFileName(named, PictureFormat::Png));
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
    const QString file = askFileName(
        window, surface, QStringLiteral("Save picture as"),
        {QString::fromLatin1(kPngFilter), QString::fromLatin1(kSvgFilter), QString::fromLatin1(kPdfFilter)}, &format);
    if (file.isEmpty()) return;
    const bool existed = QFileInfo(file).isFile();
    QString error;
    if (savePicture(surface, file, &error)) lastDirectory = QFileInfo(file).absolutePath();
    else warnNotSaved(&window, file, error, existed);
}

void askSaveWindow(Form& window) {
    PictureFormat format = PictureFormat::Png;
    const QString file =
        askFileName(window, window, QStringLiteral("Save window as"), {QString::fromLatin1(kPngFilter)}, &format);
    if (file.isEmpty()) return;
    const bool existed = QFileInfo(file).isFile();
    QString error;
    if (saveImage(windowImage(window, windowPrintScale(window)), file, &error))
        lastDirectory = QFileInfo(file).absolutePath();
    else warnNotSaved(&window, file, error, existed);
}

bool printToFile(Form& window, const Surface* surface, const QPrinter& settings, const QString& file, QString* error) {
    const std::optional<QByteArray> bytes = madeInMemory([&](QIODevice& out) {
        // The page as the print dialog set it up: size, orientation, margins, resolution.
        QPdfWriter pdf(&out);
        pdf.setPdfVersion(settings.pdfVersion());
        pdf.setResolution(settings.resolution());
        pdf.setPageLayout(settings.pageLayout());
        pdf.setTitle(settings.docName());
        pdf.setCreator(settings.creator().isEmpty() ? QGuiApplication::applicationName() : settings.creator());
        QPainter p;
        if (!p.begin(&pdf)) return false;
        const QRectF area(0, 0, pdf.width(), pdf.height());
        if (surface) paintDrawingPage(p, area, *surface);
        else paintWindowPage(p, area, window);
        return p.end();
    });
    if (!bytes) {
        if (error) *error = QString::fromUtf8(midend::kDocumentNotMade);
        return false;
    }
    return writeWholeFile(file, *bytes, error);
}

void askPrint(Form& window, const Surface* surface) { askPrint(window, surface, std::nullopt); }

void askPrint(Form& window, const Surface* surface, const std::optional<QPageSize>& page) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(window.windowTitle());
    if (page) printer.setPageSize(*page);
    // A print to a file is offered as a save is: the program's and the
    // drawing's name in the folder of the last picture. Naming the file
    // makes the printer a PDF one; a printer chosen before stays chosen.
    const QPrinter::OutputFormat chosen = printer.outputFormat();
    printer.setOutputFileName(
        startFile(defaultFileName(surface ? static_cast<const QWidget&>(*surface) : window, PictureFormat::Pdf)));
    if (chosen != printer.outputFormat()) printer.setOutputFormat(chosen);
    QPrintDialog dialog(&printer, &window);
    // The dialog's Print asks itself before a file it names is replaced, for
    // its name as typed, read from the current folder, while the print goes
    // to that name in the home folder: which file it asked about is noted
    // here, so that the teacher is asked once, about the file really written.
    QString askedAbout;
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>())
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [name, &askedAbout] {
            const QFileInfo typed(name && name->isEnabled() ? name->text() : QString());
            askedAbout = !typed.filePath().isEmpty() && typed.exists() ? typed.absoluteFilePath() : QString();
        });
    if (dialog.exec() != QDialog::Accepted) return;
    // Printed to a file: made whole in memory first, so that a full disk
    // leaves the old file as it was instead of a broken document.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString file = printer.outputFileName();
        const bool existed = QFileInfo(file).isFile();
        if (existed && askedAbout != QFileInfo(file).absoluteFilePath() && !askReplace(&window, file)) return;
        QString error;
        if (printToFile(window, surface, printer, file, &error)) lastDirectory = QFileInfo(file).absolutePath();
        else warnNotSaved(&window, file, error, existed, midend::Failed::Print);
        return;
    }
    const bool printed = surface ? printPicture(*surface, printer) : printWindow(window, printer);
    if (!printed) showWarning(&window, midend::notPrinted());
}

}  // namespace common
