// A lamp: a circle whose diameter is the smaller side of its rectangle, centred
// in it, filled with its fill colour and outlined 2 pixels wide in the window-text colour.
#pragma once

#include <QRgb>
#include <QWidget>

namespace common {

class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    // The colour the lamp shows.
    void setFillColor(QRgb c);
    QRgb fillColor() const { return fill_; }
    // Lit: showing a colour other than white.
    bool lit() const { return fill_ != 0xffffffffu; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRgb fill_ = 0xffffffff;
};

}  // namespace common
