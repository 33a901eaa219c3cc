/*
 * Runs the simulator's main window and turns the command line into a lab exercise. The window
 * binds its controls to the logic, and the logic is given the window itself for what needs Qt,
 * such as dialogs, picture loading and the two lab windows, which are made on first use and then
 * kept. Options pass through two stages that read the same text: checkOptions refuses bad ones or
 * produces the teacher's sheet, and applyOptions starts the exercise in the window.
 */
#include "vantrel_window.h"

#include "drawing_descriptions.h"
#include "lab_windows.h"
#include "line_figure_drawing.h"
#include "vantrel_program.h"
#include "picture.h"
#include "surface.h"
#include "vantrel_controls.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace vantrel {
namespace {

// The line figure drawn onto a painter in the figure's pixels: rectangles on
// the scaled pixels' edges (no smoothing: the lettering and the hatching stay
// crisp), gathered into one shape so that a vector picture holds one path for
// them, not one element per pixel; the feet's ellipses smooth.
class FigurePainter : public figure::Canvas {
public:
    // With the winding rule, overlapping boxes stay black; the default odd-even rule would leave
    // the overlap of two boxes unpainted.
    explicit FigurePainter(QPainter& painter) : painter_(painter) { boxes_.setFillRule(Qt::WindingFill); }
    // The boxes reach the painter only here, so this object must be destroyed while the painter is
    // still active. Ellipses are painted at once, but as both are black the order does not show.
    ~FigurePainter() override { painter_.fillPath(boxes_, Qt::black); }
    void fill(int left, int top, int right, int bottom) override {
        // Right and bottom are inclusive pixels, hence the added one: left 3 and right 5 give a
        // width of 3, covering pixels 3, 4 and 5.
        boxes_.addRect(QRectF(left, top, right - left + 1, bottom - top + 1));
    }
    void fillEllipse(int left, int top, int right, int bottom) override {
        // Saved and restored so that the smoothing does not carry over to the boxes, which are
        // filled later with the same painter.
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
        // Leaving the lambda destroys the canvas, and that is what paints the gathered boxes.
        FigurePainter canvas(p);
        figure::drawFigure(canvas);
    });
    return drawing;
}

// Loaded once, on the first call. If the resource cannot be read the result is a null image, not
// an error.
const QImage& builtInFigure() {
    static const QImage figure = [] {
        const std::optional<QImage> img = common::LoadPicture(QStringLiteral(":/vantrel/KestrandFigure2.bmp"));
        return img ? *img : QImage();
    }();
    return figure;
}

VantrelWindow::VantrelWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent),
      Slide_(&widget<common::Surface>(id::Slide)),
      Meter_(&widget<common::Surface>(id::Meter)),
      logic_(model(), *Slide_, *Meter_, *this) {
    describe(kAccessible);
    logic_.start();
    // The figure itself as the start picture.
    Slide_->Picture(builtInFigure(), figureDrawing(), figure::figureShapes());

    bindHandlers(logic_, kHandlers);
    // The drawings' descriptions follow what they show, in the core's words.
    new common::DrawingDescriptions(*this, kControls, [this](common::ControlId id) { return logic_.describe(id); });
}

namespace {

// The second field names the option's value in the help; nullptr marks an option that takes none.
constexpr common::ProgramOption kOptions[] = {
    {"exercise", "SEED", "Replaces the terminations with five hidden loads drawn from SEED."},
    {"answers", nullptr, "With --exercise: prints the hidden loads, their SWR and minima, and exits."},
    {"tools", "TOOLS", "With --exercise: 'probe' alone, or 'sweep' too (the default)."},
    {"reveal", "WHEN",
     "With --exercise: the true load shown on 'request' (the default), after the 'last' try, or 'never'."},
    {"tries", "N", "With --exercise: answers per load, 1 to 9 (default: the first two count)."},
    {"freq", "MHZ", "With --exercise: one to four frequencies, 300 to 3000 MHz, as 600,900 (default 600)."},
    {"pass", "SCORE", "With --exercise: the least score of 100 that passes (default 70)."},
};

// The teacher's choices given, in the order of the choices.
std::vector<std::pair<std::string, std::string>> givenChoices(const common::CommandLine& line) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // The order is that of kChoiceKeys, not of the command line, so it also decides which option a
    // refusal names first.
    for (const char* key : kChoiceKeys)
        if (line.given.contains(QLatin1String(key)))
            pairs.emplace_back(key, line.given.value(QLatin1String(key)).toStdString());
    return pairs;
}

// Refuses by replacing the whole line with a failure and returning, so the first problem found is
// the one reported. Options that depend on --exercise are tested before the seed is parsed.
void checkOptions(common::CommandLine& line) {
    const QString exercise = QStringLiteral("exercise"), answers = QStringLiteral("answers");
    // A line already settled not to run is left untouched.
    if (!line.run) return;
    if (line.given.contains(answers) && !line.given.contains(exercise)) {
        line = common::commandLineFailure(kProgram, QStringLiteral("--answers needs --exercise SEED"));
        return;
    }
    const auto pairs = givenChoices(line);
    // A lookup in line.given yields one value for a key, so repeats are counted in the argument
    // list: two "--tries" count 2 and are refused.
    for (const auto& [key, value] : pairs)
        if (line.programArguments.count(QStringLiteral("--") + QString::fromStdString(key)) > 1) {
            line = common::commandLineFailure(kProgram,
                                              QStringLiteral("--%1: given twice").arg(QString::fromStdString(key)));
            return;
        }
    if (!pairs.empty() && !line.given.contains(exercise)) {
        line = common::commandLineFailure(
            kProgram, QStringLiteral("--%1 needs --exercise SEED").arg(QString::fromStdString(pairs.front().first)));
        return;
    }
    if (!line.given.contains(exercise)) return;
    const std::string text = line.given.value(exercise).toStdString();
    const std::optional<std::uint64_t> seed = parseSeed(text);
    if (!seed) {
        line = common::commandLineFailure(
            kProgram, QStringLiteral("--exercise: %1").arg(QString::fromStdString(seedRefusal(text))));
        return;
    }
    const ChoicesRead choices = readChoices(pairs);
    if (!choices.choices) {
        line = common::commandLineFailure(kProgram, QString::fromStdString(choices.refusal));
        return;
    }
    // Clearing run makes the sheet the program's output in place of a window. This comes last, so
    // a sheet is made only from a valid seed and valid choices.
    if (line.given.contains(answers)) {
        line.run = false;
        line.output = QString::fromStdString(teacherSheet(*seed, *choices.choices));
    }
}

void applyOptions(common::Form& window, const common::CommandLine& line) {
    const QString exercise = QStringLiteral("exercise");
    auto* vantrel = qobject_cast<VantrelWindow*>(&window);
    // The cast gives null for any other kind of form, which is then left alone.
    if (!vantrel || !line.given.contains(exercise)) return;
    // Parsed again because checkOptions keeps only the text in the line, not the seed or the
    // choices it read.
    const std::optional<std::uint64_t> seed = parseSeed(line.given.value(exercise).toStdString());
    const ChoicesRead choices = readChoices(givenChoices(line));
    if (seed && choices.choices) {
        vantrel->logic().startExercise(*seed, *choices.choices);
        vantrel->showExercise();
    }
}

}  // namespace

const common::ProgramOptions& programOptions() {
    // Static, since a reference to it is returned; kOptions, which it refers to, also lasts for
    // the whole run.
    static const common::ProgramOptions options{
        .options = kOptions, .check = checkOptions, .handOff = {}, .apply = applyOptions, .started = {}};
    return options;
}

// Defined here, where SweepWindow and MeasureWindow are complete types, as the unique_ptr members
// need in order to delete them.
VantrelWindow::~VantrelWindow() = default;

void VantrelWindow::placeBeside(QWidget& other) {
    // Right of this window, else below, left or above it, where the screen
    // has room for it; else below it, kept on the screen.
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    // The frame includes the title bar and borders, so the windows do not overlap there.
    // QRect::right() is the last pixel inside: a frame at 100 with width 400 ends at 499, and the
    // neighbour starts at 500.
    const QRect mine = frameGeometry();
    const QSize size = other.frameGeometry().size();
    const QPoint candidates[] = {{mine.right() + 1, mine.top()},
                                 {mine.left(), mine.bottom() + 1},
                                 {mine.left() - size.width(), mine.top()},
                                 {mine.left(), mine.top() - size.height()}};
    // Without a valid screen area nothing can be tested, and the first place, to the right, is
    // taken.
    for (QPoint at : candidates)
        if (!area.isValid() || area.contains(QRect(at, size))) {
            other.move(at);
            return;
        }
    // On a screen 0 to 1919 wide, a window 600 wide beside one at 1500 goes to min(1500, 1320) =
    // 1320. The outer max wins when the window is larger than the screen, keeping its top left
    // corner in view.
    other.move(std::max(area.left(), std::min(mine.left(), area.right() + 1 - size.width())),
               std::max(area.top(), area.bottom() + 1 - size.height()));
}

void VantrelWindow::showSweep(const Sweep& sweep) {
    // Zoom and place are set only when the window is made; later sweeps reuse it where the user
    // has left it.
    if (!sweep_) {
        sweep_ = std::make_unique<SweepWindow>();
        sweep_->setZoom(zoom());  // as large as the window it belongs to, on a projector too
        placeBeside(*sweep_);
    }
    sweep_->showSweep(sweep);
}

// Makes the window when it is first needed but does not show it, so the caller can work with its
// logic beforehand.
MeasureLoadLogic& VantrelWindow::measureLoad() {
    if (!measure_) {
        measure_ = std::make_unique<MeasureWindow>(logic_);
        measure_->setZoom(zoom());
        placeBeside(*measure_);
    }
    return measure_->logic();
}

// Requires an earlier call of measureLoad, which creates the window; measure_ is null until then.
void VantrelWindow::showMeasureLoad() {
    measure_->show();
    measure_->raise();
}

// Blocks in exec until the dialog is closed. Cancelling means answered is never called, while
// accepting an empty field passes an empty string.
void VantrelWindow::ask(const midend::Dialog& question, std::function<void(const std::string&)> answered) {
    QInputDialog ask(this);
    ask.setObjectName(QString::fromStdString(question.name));
    ask.setWindowTitle(QString::fromStdString(question.title));
    ask.setLabelText(QString::fromStdString(question.text));
    if (ask.exec() == QDialog::Accepted) answered(ask.textValue().toStdString());
}

void VantrelWindow::tell(const midend::Dialog& message) {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(message.title),
                    QString::fromStdString(message.text), QMessageBox::Ok, this);
    box.setObjectName(QString::fromStdString(message.name));
    box.exec();
}

void VantrelWindow::LoadLineFigure() {
    // The program's own figure (the built-in one, or a file of the same
    // pixels) is drawn by its drawing at every zoom; another picture is shown
    // as it is.
    const std::optional<QImage> figure = common::LoadPicture(QString::fromLatin1(kFigureFile));
    // A file that cannot be loaded also falls back to the built-in figure. Only that figure has a
    // drawing and shapes to go with it, so another picture is passed alone.
    if (!figure || *figure == builtInFigure())
        Slide_->Picture(builtInFigure(), figureDrawing(), figure::figureShapes());
    else Slide_->Picture(*figure);
}

// Only the slide is flushed; Meter_ is not.
void VantrelWindow::DoEvents() { Slide_->flush(); }

}  // namespace vantrel
