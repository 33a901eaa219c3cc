/*
 * A paint of a watched surface queues one pass through the event loop, and that pass copies the
 * descriptions Speech returns onto their widgets.
 */
#include "drawing_descriptions.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace common {

DrawingDescriptions::DrawingDescriptions(Form& form, std::span<const ControlRow> rows, Describer describe)
    : QObject(&form), form_(form), speech_(rows, form.model(), {}, std::move(describe)) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == Kind::Surface) form.widget(ControlId{static_cast<int>(i)})->installEventFilter(this);
    describeNow();
}

bool DrawingDescriptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) soon();
    return QObject::eventFilter(watched, event);
}

void DrawingDescriptions::soon() {
    // Ten paints before the timer fires leave one call queued; describeNow() clears the flag, so
    // the next paint can queue another.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { describeNow(); });
}

void DrawingDescriptions::describeNow() {
    pending_ = false;
    for (const auto& [id, text] : speech_.descriptions())
        form_.widget(id)->setAccessibleDescription(QString::fromStdString(text));
}

}  // namespace common
