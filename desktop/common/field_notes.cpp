/*
 * Keeps one slot per control and creates its label the first time a note has text. show() measures
 * the note broken for one, two and three lines, lets notePlace() choose the box and the line
 * count, and stores that place unscaled. place() only rescales stored places, so a zoom change
 * measures nothing again.
 */
#include "field_notes.h"

#include "zoom.h"

#include <QFontMetrics>

#include <algorithm>

namespace common {
namespace {

// A note's colors: dark text on the pale yellow of a tooltip.
constexpr QRgb kNoteBack = qRgb(255, 255, 225);
constexpr QRgb kNoteText = qRgb(0, 0, 0);

}  // namespace

FieldNotes::FieldNotes(QWidget* window, const WindowRow& form, std::span<const ControlRow> controls)
    : window_(window), form_(form), controls_(controls), notes_(controls.size()) {}

void FieldNotes::show(ControlId field, const FieldNote& note, const QFont& measure, const QFont& font) {
    Shown& s = notes_[static_cast<size_t>(field.index)];
    if (note.empty()) {
        // The label is hidden, not deleted, and its old place stays stored; the isHidden() test
        // below keeps that place from blocking other notes.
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
    const QFontMetrics fm(measure);
    int widths[3];
    for (int lines = 1; lines <= 3; ++lines) {
        int widest = 0;
        for (const QString& line : QString::fromStdString(note.lines(lines)).split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        widths[lines - 1] = widest;
    }
    // Clear of the notes that stand beside other fields.
    std::vector<TwipBox> others;
    for (const Shown& o : notes_)
        if (&o != &s && o.label && !o.label->isHidden()) others.push_back(o.place.box);
    s.place = notePlace(controls_, form_, field, widths, fm.height(), others);
    s.label->setText(QString::fromStdString(note.lines(s.place.lines)));
    s.label->setAccessibleName(QString::fromStdString(note.text()));
    placeOne(s, font);
    s.label->show();
    s.label->raise();
}

void FieldNotes::place(int zoomPercent, const QFont& font) {
    zoom_ = zoomPercent;
    for (Shown& s : notes_)
        if (s.label) placeOne(s, font);
}

void FieldNotes::placeOne(Shown& s, const QFont& font) const {
    const TwipBox& b = s.place.box;
    // zoom_ is the percentage last given to place(), 100 until then, so show() needs the font of
    // that same zoom.
    s.label->setGeometry(zoomedRect(b.left, b.top, b.width, b.height, zoom_));
    s.label->setFont(font);
}

}  // namespace common
