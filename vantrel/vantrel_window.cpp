#include "vantrel_window.h"

#include "catalogue.h"
#include "colors.h"
#include "lamp.h"
#include "line_figure_drawing.h"
#include "numbers.h"
#include "picture.h"
#include "surface.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace vantrel {
namespace {

using common::Bold;
using common::Centred;
using common::ControlRow;
using common::Framed;
using common::Hidden;
using common::Kind;
using common::LargeBold;
using common::Wrap;

constexpr QRgb kWhite = colors::White;
constexpr QRgb kGrey = qRgb(224, 224, 224);
constexpr QRgb kFace = common::kDefaultColor;  // the toolkit's button face

constexpr common::WindowRow kForm{"Vantrel version 2.02 (Kestrand Simulator Software)", kWhite, 9855, 4260, true};

// The window's controls: name, kind, caption, left, top, width, height (twips),
// tab index, background, flags.
constexpr ControlRow kControls[] = {
    {"Label7", Kind::Label, "Choose Termination to Begin  =======>", 120, 120, 3495, 255, 27, kWhite, Bold | Centred},
    {"Label9", Kind::Label, "    (Defaults to Unterminated)", 120, 360, 2895, 255, 29, kWhite, Centred},
    {"Load", Kind::List, "", 3720, 120, 1935, 1815, 22, kGrey, Bold},
    {"MaxE", Kind::TextField, "1", 120, 600, 615, 285, 18, qRgb(255, 128, 128), Hidden | Centred},
    {"LoadPos", Kind::TextField, "62.5", 720, 600, 615, 285, 23, qRgb(192, 255, 192), Hidden | Centred},
    {"Zreal", Kind::TextField, "999999", 120, 840, 615, 285, 11, qRgb(255, 192, 255), Hidden | Centred | Bold},
    {"Zimag", Kind::TextField, "0", 720, 840, 615, 285, 12, qRgb(255, 192, 255), Hidden | Centred | Bold},
    {"Label1", Kind::Label, "Frequency  (MHz)", 120, 1200, 975, 495, 7, kWhite, Bold | Centred | Wrap},
    {"Freq", Kind::TextField, "600", 240, 1680, 735, 285, 6, kGrey, Bold | Centred},
    {"Label3", Kind::Label, "increase  cm", 1560, 1080, 1215, 255, 24, kWhite, Bold | Centred},
    {"Number", Kind::Label, "Position (cm)", 1200, 1365, 1215, 255, 4, kWhite, Bold | Centred},
    {"Label5", Kind::Label, "decrease  cm", 1560, 1680, 1215, 255, 26, kWhite, Bold | Centred},
    {"PositionVar", Kind::TextField, "20.0", 2520, 1320, 735, 285, 1, kGrey, Bold | Centred},
    {"incCM", Kind::Button, "+", 2760, 1080, 135, 195, 9, kFace, Bold},
    {"decCM", Kind::Button, "-", 2760, 1680, 135, 195, 8, kFace, LargeBold},
    {"incMM", Kind::Button, "+", 3000, 1080, 135, 195, 2, kFace, Bold},
    {"decMM", Kind::Button, "-", 3000, 1680, 135, 195, 3, kFace, LargeBold},
    {"Label2", Kind::Label, "mm", 3120, 1080, 375, 255, 10, kWhite, Bold | Centred},
    {"Label4", Kind::Label, "mm", 3120, 1680, 375, 255, 25, kWhite, Bold | Centred},
    {"Mshiftdown", Kind::Button, "Decrease Meter Gain", 6000, 960, 1695, 255, 19, kFace, 0},
    {"Mshiftup", Kind::Button, "Increase Meter Gain", 6000, 1320, 1695, 255, 21, kFace, 0},
    {"StoreRef", Kind::Button, "Store Reference", 6000, 1680, 1695, 255, 15, kFace, 0},
    {"VSWR", Kind::TextField, kMeterOff, 6120, 240, 735, 285, 13, kGrey, Centred},
    {"Label14", Kind::Label, "SWR", 6960, 285, 495, 255, 14, kWhite, Bold | Centred},
    {"Emeas", Kind::TextField, kMeterOff, 6120, 600, 735, 285, 16, kGrey, Centred},
    {"Label6", Kind::Label, "Voltage", 6960, 645, 735, 255, 17, kWhite, Bold},
    {"PeakLight", Kind::Lamp, "", 8040, 25, 255, 165, -1, kWhite, 0},
    {"Label10", Kind::Label, "Max", 8280, 15, 375, 255, 30, kWhite, Bold},
    {"ValleyLight", Kind::Lamp, "", 8880, 25, 255, 165, -1, kWhite, 0},
    {"Label11", Kind::Label, "Min", 9120, 15, 375, 255, 31, kWhite, Bold},
    {"Meter", Kind::Surface, "", 7800, 240, 1935, 1695, 20, kGrey, Framed},
    {"Slide", Kind::Surface, "", 240, 2040, 9375, 2055, 5, kWhite, 0},
    {"cmdExit", Kind::Button, "Exit", 120, 3840, 975, 255, 0, kFace, Bold},
};

// Spoken names: the caption, or the label beside the control.
constexpr common::AccessibleText kAccessible[] = {
    {"Load", "Choose Termination to Begin", "The terminations of the line; defaults to Unterminated"},
    {"MaxE", "Reference voltage"},
    {"LoadPos", "Termination position (cm)"},
    {"Zreal", "Termination resistance (ohm)"},
    {"Zimag", "Termination reactance (ohm)"},
    {"Freq", "Frequency  (MHz)"},
    {"PositionVar", "Position (cm)"},
    {"incCM", "increase cm"},
    {"decCM", "decrease cm"},
    {"incMM", "increase mm"},
    {"decMM", "decrease mm"},
    {"VSWR", "SWR"},
    {"Emeas", "Voltage"},
    {"PeakLight", "Max"},
    {"ValleyLight", "Min"},
    {"Meter", "VSWR meter", "Analogue detector meter: the needle shows the probe voltage against the reference"},
    {"Slide", "Measuring line", "The slotted line with its centimetre scale and the probe carriage at the probe position"},
};

// Shows a text in a field and gives back the number the field holds now, the
// number every later read of it sees: a computed value written as field text
// comes back rounded to its 15 significant digits, so repeated 0.1 steps do not
// pile up the errors of double arithmetic and 550/9 reads as 61.1111111111111.
double writeField(common::TextField* field, const std::string& text) {
    field->Write(text);
    return num::fieldNumber(text);
}

// The line figure drawn onto a painter in the figure's pixels: rectangles on
// the scaled pixels' edges (no smoothing: the lettering and the hatching stay
// crisp), gathered into one shape so that a vector picture holds one path for
// them, not one element per pixel; the feet's ellipses smooth.
class FigurePainter : public figure::Canvas {
public:
    explicit FigurePainter(QPainter& painter) : painter_(painter) { boxes_.setFillRule(Qt::WindingFill); }
    ~FigurePainter() override { painter_.fillPath(boxes_, Qt::black); }
    void fill(int left, int top, int right, int bottom) override {
        boxes_.addRect(QRectF(left, top, right - left + 1, bottom - top + 1));
    }
    void fillEllipse(int left, int top, int right, int bottom) override {
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::black);
        painter_.drawEllipse(QRectF(left, top, right - left + 1, bottom - top + 1));
        painter_.restore();
    }

private:
    QPainter& painter_;
    QPainterPath boxes_;
};

}  // namespace

const std::shared_ptr<const common::PictureDrawing>& figureDrawing() {
    static const auto drawing = std::make_shared<const common::PictureDrawing>([](QPainter& p) {
        p.fillRect(QRectF(0, 0, figure::kWidth, figure::kHeight), Qt::white);
        FigurePainter canvas(p);
        figure::drawFigure(canvas);
    });
    return drawing;
}

const QImage& builtInFigure() {
    static const QImage figure = [] {
        const std::optional<QImage> img = common::LoadPicture(QStringLiteral(":/vantrel/KestrandFigure2.bmp"));
        return img ? *img : QImage();
    }();
    return figure;
}

VantrelWindow::VantrelWindow(QWidget* parent)
    : common::Form(kForm, kControls, parent),
      Load_(require<common::ListBox>("Load")),
      PositionVar_(require<common::TextField>("PositionVar")),
      Freq_(require<common::TextField>("Freq")),
      LoadPos_(require<common::TextField>("LoadPos")),
      Zreal_(require<common::TextField>("Zreal")),
      Zimag_(require<common::TextField>("Zimag")),
      MaxE_(require<common::TextField>("MaxE")),
      Emeas_(require<common::TextField>("Emeas")),
      VSWR_(require<common::TextField>("VSWR")),
      Slide_(require<common::Surface>("Slide")),
      Meter_(require<common::Surface>("Meter")),
      PeakLight_(require<common::Lamp>("PeakLight")),
      ValleyLight_(require<common::Lamp>("ValleyLight")) {
    describe(kAccessible);
    Slide_->setPictureName(QStringLiteral("line"));  // vantrel-line.png, vantrel-meter.png
    for (std::string_view name : terminationNames())
        Load_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));

    // The line figure: black drawing on white, the figure itself as the start picture.
    Slide_->ForeColor = colors::Black;
    Slide_->Picture(builtInFigure(), figureDrawing());
    Meter_->ForeColor = colors::Black;

    connect(Load_, &common::ListBox::Click, this, &VantrelWindow::onLoadClick);
    auto button = [this](const char* name) { return require<QPushButton>(name); };
    connect(button("incCM"), &QPushButton::clicked, this, [this] { onStep(1); });
    connect(button("decCM"), &QPushButton::clicked, this, [this] { onStep(-1); });
    connect(button("incMM"), &QPushButton::clicked, this, [this] { onStep(0.1); });
    connect(button("decMM"), &QPushButton::clicked, this, [this] { onStep(-0.1); });
    connect(button("Mshiftdown"), &QPushButton::clicked, this, [this] { onGain(1.1); });
    connect(button("Mshiftup"), &QPushButton::clicked, this, [this] { onGain(0.9); });
    connect(button("StoreRef"), &QPushButton::clicked, this, &VantrelWindow::onStoreRefClick);
    connect(button("cmdExit"), &QPushButton::clicked, this, &VantrelWindow::End);
    connect(PositionVar_, &common::TextField::LostFocus, this, &VantrelWindow::onPositionVarLostFocus);
    connect(Freq_, &common::TextField::LostFocus, this, &VantrelWindow::onFreqLostFocus);
}

MeasureInputs VantrelWindow::readInputs() const {
    return {PositionVar_->Number(), LoadPos_->Number(), Zreal_->Number(),
            Zimag_->Number(),       Freq_->Number(),    MaxE_->Number()};
}

void VantrelWindow::Activate() { DrawCarriage(); }

MeasureInputs VantrelWindow::onLoadClick() {
    MeasureInputs in = readInputs();
    const Termination t = terminationFor(Load_->Text().toStdString(), in.frequency);
    in.load = writeField(LoadPos_, num::fieldText(t.position));
    in.resistance = writeField(Zreal_, num::fieldText(t.resistance));
    in.reactance = writeField(Zimag_, num::fieldText(t.reactance));
    DrawCarriage(in.probe);
    MeasureProbe(in);
    return in;
}

void VantrelWindow::onStep(double step) {
    // The guard compares the position before the step: -1 and -0.1 run above 2,
    // +1 and +0.1 below 53. The text is renewed either way.
    MeasureInputs in = readInputs();
    double p = in.probe;
    if (step < 0 ? p > 2 : p < 53) p = p + step;
    in.probe = writeField(PositionVar_, num::fieldText(p));
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelWindow::onPositionVarLostFocus() {
    double p = writeField(PositionVar_, num::fieldText(num::wholePart(PositionVar_->Number())));
    if (p < 2) p = writeField(PositionVar_, "2");
    if (p > 53) writeField(PositionVar_, "53");
}

void VantrelWindow::onFreqLostFocus() {
    const MeasureInputs in = onLoadClick();  // the list's handler has already drawn and measured once
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelWindow::onGain(double factor) {
    MeasureInputs in = readInputs();
    const double maxE = in.reference * factor;
    // A reference pushed past the double range would no longer read back as a
    // number: it stays at the last value that does.
    if (std::isfinite(maxE)) in.reference = writeField(MaxE_, num::fieldText(maxE));
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelWindow::onStoreRefClick() {
    MeasureInputs in = readInputs();
    in.reference = writeField(MaxE_, num::plainNumberText(Emeas_->Number()));
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelWindow::MeasureProbe(const MeasureInputs& in) {
    const Measurement m = measure(in);
    Emeas_->Write(readoutText(m.E));
    VSWR_->Write(readoutText(m.s));
    DrawMeter(m.r);
    PeakLight_->setFillColor(m.peak ? colors::Red : colors::White);
    ValleyLight_->setFillColor(m.valley ? colors::Red : colors::White);
}

void VantrelWindow::DrawMeter(const double& r) {
    const double fullTurn = 2 * num::kPi;
    common::Surface& m = *Meter_;
    m.DrawWidth = 1;
    m.Scale(-0.8, 1.2, 0.8, -0.2);
    m.Cls();
    m.FillColor = colors::QBColor(0);
    m.FillStyle = 0;
    m.Circle(0, 0, 0.04);  // the hub
    m.FillStyle = 1;       // transparent: no fill color is used from here on
    m.Circle(0, 0, 1, {}, 0.125 * fullTurn, 0.375 * fullTurn);  // the scale arc
    m.DrawWidth = 2;
    const Needle needle = needleFor(r);
    m.Line(std::cos(needle.theta), std::sin(needle.theta), 0, 0);
    if (needle.offScale) {
        m.CurrentX = -0.2;
        m.CurrentY = 1.2;
        m.Print(QString::fromLatin1(kOffScale));
    }
    m.CurrentX = -0.4;
    m.CurrentY = -0.05;
    m.Print(QString::fromLatin1(kMeterCaption));
}

void VantrelWindow::DrawCarriage() { DrawCarriage(PositionVar_->Number()); }

void VantrelWindow::DrawCarriage(double p) {
    common::Surface& s = *Slide_;
    // The figure is read anew each time; a file that is missing, unsound or
    // not a regular file leaves the built-in copy to draw on. The program's
    // own figure (the built-in one, or a file of the same pixels) is drawn
    // by its drawing at every zoom; another picture is shown as it is.
    const std::optional<QImage> figure = common::LoadPicture(QString::fromLatin1(kFigureFile));
    if (!figure || *figure == builtInFigure()) s.Picture(builtInFigure(), figureDrawing());
    else s.Picture(*figure);
    s.flush();  // the pause: the new picture is on the screen before the carriage goes over it
    s.DrawWidth = 1;
    s.Scale(-30.6, 6, 73.4, -4.6);
    using common::LineForm;
    s.Line(p - 2, 0.5, p + 1.9, 3, {}, LineForm::FilledBox);      // carriage body
    s.Line(p - 0.1, 0, p + 0.1, 0.5, {}, LineForm::FilledBox);    // probe
    s.Line(p - 0.5, 5.25, p + 0.4, 3, {}, LineForm::FilledBox);   // detector upright
    s.Line(p + 0.25, 5.5, 64, 5.1, {}, LineForm::FilledBox);      // lead, horizontal run
    s.FillColor = colors::QBColor(0);
    s.FillStyle = 0;
    s.Circle(64.2, 5.3, 0.5);  // the lead's far corner
    s.Circle(p, 5.3, 0.5);     // the lead's start on the upright
    s.Line(63.7, 5.3, 64.7, 6, {}, LineForm::FilledBox);          // lead, rising to the meter
    s.FillStyle = 1;           // transparent: the ring is an outline
    s.DrawWidth = 2;
    s.Circle(p + 0.1, 0.5, 0.6, colors::Black);  // ring where the probe leaves the body
}

}  // namespace vantrel
