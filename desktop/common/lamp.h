// A lamp: a circle whose diameter is the smaller side of its rectangle, centered
// in it, filled with its fill color and outlined 2 pixels wide in the window-text color.
#pragma once

#include "drawing/colors.h"
#include <QWidget>

namespace common {

class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    // The color the lamp shows.
    void setFillColor(Rgb c);
    Rgb fillColor() const { return fill_; }
    // Lit: showing a color other than white.
    bool lit() const { return fill_ != 0xffffffffu; }
    // The window's zoom (1 = 100 %): the outline is 2 pixels times the zoom.
    void setZoom(double zoom);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Rgb fill_ = 0xffffffff;
    double zoom_ = 1;
};

}  // namespace common
