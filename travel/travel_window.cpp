#include "travel_window.h"

#include "colors.h"
#include "input_hold.h"
#include "surface.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace travel {
namespace {

using common::ControlRow;
using common::Framed;
using common::Kind;

constexpr QRgb kGrey = qRgb(224, 224, 224);
constexpr QRgb kWhite = colors::White;
constexpr QRgb kDefault = common::kDefaultColor;  // the toolkit's own color

constexpr common::WindowRow kForm{"Traveling Waves", kGrey, 10050, 7365, true};

// The window's controls: name, kind, caption, left, top, width, height (twips),
// tab index, background, flags. Labels never take the focus.
constexpr ControlRow kControls[] = {
    {"cmdPlot", Kind::Button, "Plot", 360, 240, 975, 255, 1, kDefault, 0},
    {"cmdExit", Kind::Button, "Exit", 360, 600, 975, 255, 2, kDefault, 0},
    {"Label4", Kind::Label, "Ref. Coeff. Mag.", 1680, 240, 1215, 255, 3, kGrey, common::Right},
    {"magGamma", Kind::TextField, "1", 3000, 240, 735, 285, 4, kDefault, 0},
    {"Label5", Kind::Label, "Ref. Coeff. Angle", 1680, 600, 1215, 255, 5, kGrey, common::Right},
    {"angGamma", Kind::TextField, "0", 3000, 600, 735, 285, 6, kDefault, 0},
    {"attenuation", Kind::Label, "Attenuation", 4800, 240, 855, 255, 9, kGrey, common::Right},
    {"atten", Kind::TextField, "0", 5760, 240, 855, 285, 7, kDefault, 0},
    {"phasedelay", Kind::Label, "Phase Delay", 4680, 600, 975, 255, 10, kGrey, common::Right},
    {"phase", Kind::TextField, "1.256637", 5760, 600, 855, 285, 8, kDefault, 0},
    {"Total", Kind::Label, "Plot Total Waveform?", 7080, 240, 1575, 255, 13, kGrey, common::Right},
    {"PlotToT", Kind::TextField, "Y", 8760, 240, 255, 285, 11, kDefault, 0},
    {"SWRplot", Kind::Label, "Plot SWR Pattern?", 7200, 720, 1455, 255, 14, kGrey, common::Right},
    {"plotSWR", Kind::TextField, "Y", 8760, 720, 255, 285, 12, kDefault, 0},
    {"Label1", Kind::Label, "# Reps. (1-2)", 360, 1200, 975, 255, 18, kGrey, common::Right},
    {"Reps", Kind::TextField, "1", 1440, 1200, 255, 285, 17, kDefault, common::Centred},
    {"Label2", Kind::Label, "Speed (1-3)", 2040, 1200, 855, 255, 19, kGrey, common::Right},
    {"Speed", Kind::TextField, "2", 3000, 1200, 255, 285, 20, kDefault, 0},
    {"voltageSWR", Kind::Label, "SWR =", 7440, 1200, 615, 255, 16, kGrey, common::Right},
    {"VoltSWR", Kind::TextField, "", 8160, 1200, 855, 285, 15, kDefault, 0},
    {"Plotbox", Kind::Surface, "", 240, 1560, 9615, 5655, 0, kWhite, Framed},
};

// The waves' colors; the schematic, the axis, the total and the pattern use
// the surface's drawing color.
constexpr QRgb kIncident = colors::Blue;
constexpr QRgb kReflected = colors::Red;
constexpr QRgb kWipe = colors::White;

// The strip the frames wipe, user units: the waves' range below the schematic.
constexpr float kWipeTop = 2.1f;
// Dots farther from the axis than this lie far outside the surface (whose
// user area reaches from -2.2 to 3.5) and are left out.
constexpr double kDotLimit = 1e4;

// A switch's text as the animation compares it: exactly "Y".
bool isYes(const common::TextField* field) { return field->text() == QLatin1String("Y"); }

// A dot at a value where it can be drawn, single precision as the surface takes it.
std::optional<common::Dot> dotAt(double x, double y) {
    if (!(std::fabs(y) <= kDotLimit)) return std::nullopt;
    return common::Dot{static_cast<float>(x), static_cast<float>(y)};
}

// Spoken names: the label beside each field; the plot with what it shows.
constexpr common::AccessibleText kAccessible[] = {
    {"magGamma", "Ref. Coeff. Mag."},
    {"angGamma", "Ref. Coeff. Angle"},
    {"atten", "Attenuation"},
    {"phase", "Phase Delay"},
    {"PlotToT", "Plot Total Waveform?"},
    {"plotSWR", "Plot SWR Pattern?"},
    {"Reps", "# Reps. (1-2)"},
    {"Speed", "Speed (1-3)"},
    {"VoltSWR", "SWR ="},
    {"Plotbox", "Traveling waves",
     "The line from the source to the load with the incident, reflected and total waves and the standing-wave pattern"},
};

}  // namespace

TravelWindow::TravelWindow(QWidget* parent)
    : common::Form(kForm, kControls, parent),
      magGamma_(require<common::TextField>("magGamma")),
      angGamma_(require<common::TextField>("angGamma")),
      atten_(require<common::TextField>("atten")),
      phase_(require<common::TextField>("phase")),
      plotTotal_(require<common::TextField>("PlotToT")),
      plotPattern_(require<common::TextField>("plotSWR")),
      reps_(require<common::TextField>("Reps")),
      speed_(require<common::TextField>("Speed")),
      ratio_(require<common::TextField>("VoltSWR")),
      plot_(require<common::Surface>("Plotbox")) {
    describe(kAccessible);
    plot_->setPictureName(QStringLiteral("waves"));  // travel-waves.png
    connect(require<QPushButton>("cmdPlot"), &QPushButton::clicked, this, &TravelWindow::cmdPlotClick);
    connect(require<QPushButton>("cmdExit"), &QPushButton::clicked, this, &TravelWindow::End);
    connect(reps_, &common::TextField::LostFocus, this, &TravelWindow::RepsLostFocus);
    for (common::TextField* field : {plotTotal_, plotPattern_})
        connect(field, &common::TextField::LostFocus, this, [this, field] { yesNoLostFocus(field); });
}

void TravelWindow::RepsLostFocus() {
    if (reps_->Number() != 2) reps_->setText(QStringLiteral("1"));
}

void TravelWindow::yesNoLostFocus(common::TextField* field) {
    const QString text = field->text();
    const bool yes = text == QLatin1String("Y") || text == QLatin1String("y");
    field->setText(yes ? QStringLiteral("Y") : QStringLiteral("N"));
}

void TravelWindow::drawSchematic() {
    common::Surface& s = *plot_;
    using common::LineForm;
    s.Line(0, 3.3f, 20, 3.2f, {}, LineForm::Box);             // upper conductor
    s.Line(0, 2.7f, 20, 2.6f, {}, LineForm::Box);             // lower conductor
    s.Line(20, 3.25f, 20.5f, 3.25f);                          // upper lead to the load
    s.Line(20, 2.65f, 20.5f, 2.65f);                          // lower lead to the load
    s.Line(20.5f, 2.65f, 20.5f, 2.8f);                        // lower lead up to the load
    s.Line(20.5f, 3.1f, 20.5f, 3.25f);                        // upper lead down to the load
    s.Line(20.4f, 2.8f, 20.6f, 3.1f, {}, LineForm::FilledBox); // the load
    s.Circle(-1, 2.95f, 0.5f);                                // the AC source
    s.Line(-1, 3.15f, -1, 3.25f);                             // source lead up
    s.Line(-1, 3.25f, 0, 3.25f);                              // to the upper conductor
    s.Line(-1, 2.75f, -1, 2.65f);                             // source lead down
    s.Line(-1, 2.65f, 0, 2.65f);                              // to the lower conductor
    s.CurrentX = 20.7f;
    s.CurrentY = 3.05f;
    s.Print(QStringLiteral("Load"));
    s.CurrentX = -1.3f;
    s.CurrentY = 3.05f;
    s.Print(QStringLiteral("AC"));
}

void TravelWindow::drawFrame(const WaveModel& model, double t, bool withTotal, Accumulators& sums) {
    common::Surface& s = *plot_;
    const auto& xs = columnPositions();
    for (int k = 0; k < kColumns; ++k) {
        const double x = xs[static_cast<size_t>(k)];
        const float fx = static_cast<float>(x);
        const Waves w = model.at(t, k);
        sums.add(k, w);
        // The wipe: a one-pixel white line down the strip, in the pixel column of
        // this column's dots.
        s.Line(fx, -kWipeTop, fx, kWipeTop, kWipe);
        // The dots in this order, each covering the earlier ones where they meet:
        // the axis again, the incident, the reflected and the total wave, in
        // one call.
        std::array<common::Dot, 4> dots;
        std::array<QRgb, 4> colors;
        size_t n = 0;
        auto add = [&](double y, QRgb color) {
            if (const auto dot = dotAt(x, y)) dots[n] = *dot, colors[n++] = color;
        };
        add(0, s.ForeColor);
        add(w.incident, kIncident);
        add(w.reflected, kReflected);
        if (withTotal) add(w.total, s.ForeColor);
        s.PSets(std::span<const common::Dot>(dots.data(), n), std::span<const QRgb>(colors.data(), n));
    }
}

void TravelWindow::drawPattern(const Pattern& pattern) {
    const auto& xs = columnPositions();
    std::array<common::Dot, kColumns> dots;
    size_t n = 0;
    for (size_t k = 0; k < dots.size(); ++k)
        if (const auto dot = dotAt(xs[k], pattern.level[k])) dots[n++] = *dot;
    plot_->PSets(std::span(dots.data(), n));
}

bool TravelWindow::waitUntil(const QElapsedTimer& clock, qint64 deadlineMs) {
    plot_->flush();  // the frame just drawn shows for the whole wait
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // Every event goes through: the toolkit's flag for leaving user input out
    // would hold back the desktop's close request too (it counts as input).
    // The window's clicks and keys are held by the caller's InputHold instead.
    // Once even when the drawing was late, so the desktop always gets its answer.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (qint64 left = deadlineMs - clock.elapsed(); left > 0 && !ended(); left = deadlineMs - clock.elapsed()) {
        wake.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return !ended();
}

void TravelWindow::cmdPlotClick() {
    // A close can arrive while frames wait; nothing else starts a second run.
    if (animating_ || ended()) return;
    // Clicks and keys made during the animation are handled after it, in order
    // (the hold hands them back when it ends, after the flag below is down).
    const common::InputHold hold(this);
    animating_ = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{animating_};
    emit animationStarted();

    LineInputs line;
    line.alpha = atten_->Number();
    line.beta = phase_->Number();
    line.rho = magGamma_->Number();
    line.theta = angGamma_->Number();

    common::Surface& s = *plot_;
    s.Cls();
    s.DrawWidth = 2;
    s.Scale(-2, 3.5f, 22, -2.2f);
    drawSchematic();
    s.DrawWidth = 1;
    s.Line(0, 0, 20, 0);  // the zero axis of the waves

    const std::vector<double> times = frameTimes(reps_->Number());
    const int interval = frameIntervalMs(speed_->Number());
    // Input waits until the end, so the switch cannot change during the frames.
    const bool withTotal = isYes(plotTotal_);
    const WaveModel model(line);
    Accumulators sums;
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < times.size(); ++i) {
        if (paced_ && i > 0 && !waitUntil(clock, static_cast<qint64>(i) * interval)) return;
        drawFrame(model, times[i], withTotal, sums);
    }

    if (!isYes(plotPattern_)) return;
    s.DrawWidth = 2;
    const Pattern pattern = sums.pattern();
    drawPattern(pattern);
    ratio_->Write(ratioText(pattern));
}

}  // namespace travel
