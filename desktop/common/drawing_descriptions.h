// The drawings of a window described for a screen reader in the core's words
// (common::Speech): each surface's accessible description follows what it
// shows, written again after it was painted or a control changed.
#pragma once

#include <QObject>

#include "form.h"
#include "midend/speech.h"

#include <memory>

namespace common {

class DrawingDescriptions : public QObject {
public:
    // The surfaces of form described by describe from now on; a child of form.
    DrawingDescriptions(Form& form, std::span<const ControlRow> rows, Describer describe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The new descriptions once the present event is over, however many
    // paints asked for them.
    void soon();
    void describeNow();

    Form& form_;
    Speech speech_;
    bool pending_ = false;
};

}  // namespace common
