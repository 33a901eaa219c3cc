// Pictures of a window for worksheets: its drawings copied, saved as PNG, SVG
// or PDF, the whole window saved as a PNG for print, and printing.
//
// The writing is done by plain functions that take a file name; the window's
// menu and keys (window_menu.h) only ask for the name and call them.
#pragma once

#include <QImage>
#include <QPageSize>
#include <QPoint>
#include <QString>

#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace common {

class Form;
class Surface;

// The drawing a window's picture entries mean: its largest visible surface
// (by area), null when it has none.
Surface* mainSurface(const QWidget& window);

// File formats of the pictures, by the extension of their file name.
enum class PictureFormat { Png, Svg, Pdf };
// The name filters of the save dialogs.
inline constexpr const char* kPngFilter = "PNG image (*.png)";
inline constexpr const char* kSvgFilter = "SVG drawing (*.svg)";
inline constexpr const char* kPdfFilter = "PDF document (*.pdf)";
// The format of a chosen file: its own extension (.png, .svg, .pdf, any case)
// where it has one of those, else the chosen name filter's, else PNG.
PictureFormat pictureFormat(const QString& file, const QString& filter = {});
// The file with the format's extension added when it has none of the three.
QString withExtension(const QString& file, PictureFormat format);
// The file name a picture is offered under: the program and the drawing's
// picture name ("orbisk-chart.png"), or "window" for a whole window
// ("orbisk-window.png"); characters a file name should not hold become "_",
// and the format's extension is added.
QString defaultFileName(const QWidget& drawingOrWindow, PictureFormat format);

// Writes what a surface shows: PNG its pixels as on the screen, SVG and PDF
// as a vector drawing at 100 % size. On failure returns false with the reason
// in error, and a file of that name is left as it was.
bool savePicture(const Surface& surface, const QString& file, QString* error);
// Writes an image as PNG, with the same failure rule.
bool saveImage(const QImage& image, const QString& file, QString* error);
// The whole window, fields and readouts included, at scale times its size on
// the screen; the drawings are drawn as vectors when the scale is not 1. The
// window itself is left as it is.
QImage windowImage(Form& window, double scale);
// The scale "Save window as" uses: the window as it is at 200 % zoom, or as
// it is on the screen when that is larger.
double windowPrintScale(const Form& window);
// What a surface shows at scale times its size at 100 %: its pixels when
// that is the size it has on the screen (scale equal to its zoom), else
// drawn as vectors (smoothed) at that size.
QImage drawingImage(const Surface& surface, double scale);
// The scale Copy picture uses: the drawing as it is at 200 % zoom, or as it
// is on the screen when that is larger, as the window's picture is.
double copyScale(const Surface& surface);
// Puts what a surface shows on the clipboard as an image at copyScale.
void copyPicture(const Surface& surface);
// The drawing under a point of the screen in a window, null when a control
// or nothing of the window lies there.
Surface* surfaceAt(const QWidget& window, QPoint globalPos);
// Prints a drawing (as vectors on white), or the whole window (as it looks,
// its drawings as vectors), scaled to fit the printable area of the page and
// centered at its top.
bool printPicture(const Surface& surface, QPrinter& printer);
bool printWindow(Form& window, QPrinter& printer);
// Prints the drawing, or the whole window when surface is null, into a PDF
// file laid out as the printer's page (size, orientation, margins,
// resolution): made whole in memory, then written whole or not at all. On
// failure returns false with the reason in error, the old file kept.
bool printToFile(Form& window, const Surface* surface, const QPrinter& settings, const QString& file, QString* error);

// --- asking, for the menu and the shortcuts --------------------------------
// Whether to replace a file that is there, asked for the very name that will
// be written (the extension added): No is the default.
bool askReplace(QWidget* window, const QString& file);
// Asks for a file and saves the surface's picture; a file of the name that
// will be written (with its extension) is replaced only when the teacher says
// so, and a failure shows a warning naming the file and the reason.
void askSavePicture(Form& window, const Surface& surface);
// Asks for a PNG file and saves the window at windowPrintScale.
void askSaveWindow(Form& window);
// Shows the print dialog and prints the drawing, or the window when null.
void askPrint(Form& window, const Surface* surface);
// The same on paper of that size (a blank chart on A4).
void askPrint(Form& window, const Surface* surface, const std::optional<QPageSize>& page);
}  // namespace common
