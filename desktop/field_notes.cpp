/*
 * Shows notes for a window's fields as labels on the window. show() makes a field's label when
 * first needed, measures the text, lets notePlace choose the box and the number of lines, and
 * place() moves the existing labels when the zoom changes.
 */
#include "field_notes.h"

#include "form.h"
#include "zoom.h"

#include <QFontMetrics>

#include <algorithm>

namespace common {
namespace {

// A note's colors: dark text on the pale yellow of a tooltip.
constexpr QRgb kNoteBack = qRgb(255, 255, 225);
constexpr QRgb kNoteText = qRgb(0, 0, 0);

}  // namespace

// There is one slot per control row, so a field's index must lie within controls. The rows are not
// copied and must outlive this object.
FieldNotes::FieldNotes(QWidget* window, const WindowRow& form, std::span<const ControlRow> controls)
    : window_(window), form_(form), controls_(controls), notes_(controls.size()) {}

void FieldNotes::show(ControlId field, const FieldNote& note) {
    Shown& s = notes_[static_cast<size_t>(field.index)];
    // An emptied note only hides its label, which is used again for the next one.
    if (note.empty()) {
        if (s.label) s.label->hide();
        return;
    }
    if (!s.label) {
        s.label = new QLabel(window_);
        s.label->setObjectName(QString::fromLatin1(controls_[static_cast<size_t>(field.index)].name) + "Note");
        QPalette pal = s.label->palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(kNoteBack));
        pal.setColor(QPalette::WindowText, QColor::fromRgb(kNoteText));
        s.label->setPalette(pal);
        s.label->setAutoFillBackground(true);
        s.label->setFocusPolicy(Qt::NoFocus);
        s.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The note's lines measured in the window's font at 100 %.
    const QFontMetrics fm(controlFont(0));
    // widths[0] is the widest line with the note set in one line, widths[2] in three. The zoom
    // comes in only in placeOne, as the box is in twips.
    int widths[3];
    for (int lines = 1; lines <= 3; ++lines) {
        int widest = 0;
        for (const QString& line : QString::fromStdString(note.lines(lines)).split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        widths[lines - 1] = widest;
    }
    s.place = notePlace(controls_, form_, field, widths, fm.height());
    s.label->setText(QString::fromStdString(note.lines(s.place.lines)));
    s.label->setAccessibleName(QString::fromStdString(note.text()));
    placeOne(s);
    s.label->show();
    s.label->raise();
}

void FieldNotes::place(int zoomPercent) {
    // Kept even when no label exists yet, for those made later.
    zoom_ = zoomPercent;
    for (Shown& s : notes_)
        if (s.label) placeOne(s);
}

void FieldNotes::placeOne(Shown& s) const {
    const TwipBox& b = s.place.box;
    s.label->setGeometry(zoomedRect(b.left, b.top, b.width, b.height, zoom_));
    s.label->setFont(controlFont(0, zoom_));
}

}  // namespace common
