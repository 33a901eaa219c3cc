// The measuring-line simulator's window: a termination list, probe and gain
// controls, the readouts, two lamps, the meter and the line figure.
#pragma once

#include "app.h"
#include "form.h"
#include "surface.h"
#include "vantrel_logic.h"
#include "vantrel_menu.h"

#include <QImage>
#include <QString>

#include <memory>

namespace vantrel {

// The line figure's file, read from the current directory on every redraw.
inline constexpr const char* kFigureFile = "KestrandFigure2.bmp";

// The copy of the line figure built into the program: the picture Slide shows
// at start, and the one drawn on when the file cannot be read.
const QImage& builtInFigure();
// The program's own drawing of the line figure, the one that made the
// built-in bitmap: Slide draws it at the zoom's scale and as vectors
// whenever the figure shown is the program's own.
const std::shared_ptr<const common::PictureDrawing>& figureDrawing();

// Vantrel's own options: --exercise SEED opens the window with the hidden
// loads of the seed; with --answers the teacher's sheet is printed instead.
const common::ProgramOptions& programOptions();

class SweepWindow;
class MeasureWindow;

class VantrelWindow : public common::Form, private VantrelShell, private VantrelMenuShell {
    Q_OBJECT
public:
    explicit VantrelWindow(QWidget* parent = nullptr);
    ~VantrelWindow() override;

    // The program's handlers and procedures.
    VantrelLogic& logic() { return logic_; }
    // Closes the window and ends the program at once.
    void End() override { Form::End(); }

    // The menu's lab entries: a sweep, "Measure the load", an exercise; the
    // core runs them (vantrel_menu.h), this window opens what they ask for.
    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    void menuChosen(int action) override {
        chooseMenuEntry(logic_, action, *this);
        showExercise();
    }
    // The exercise going on, in the title bar only: the window's client area stays as it is.
    void showExercise() { setWindowTitle(QString::fromStdString(exerciseTitle(logic_))); }
    // The lab's windows, null until first opened.
    SweepWindow* sweepWindow() const { return sweep_.get(); }
    MeasureWindow* measureWindow() const { return measure_.get(); }

protected:
    void Activate() override { logic_.FormActivate(); }

private:
    // The line figure read again from its file; a file that is missing,
    // unsound or not a regular file leaves the built-in copy to draw on.
    void LoadLineFigure() override;
    // The pause: what Slide shows so far goes to the screen now.
    void DoEvents() override;

    // What the menu's entries ask for: the lab's windows beside this one,
    // the exercise's boxes named for tests.
    void showSweep(const Sweep& sweep) override;
    MeasureLoadLogic& measureLoad() override;
    void showMeasureLoad() override;
    void tell(const midend::Dialog& message) override;
    void ask(const midend::Dialog& question, std::function<void(const std::string&)> answered) override;

    // Puts a window of the lab beside this one, on the same screen.
    void placeBeside(QWidget& other);

    common::Surface* Slide_;
    common::Surface* Meter_;
    VantrelLogic logic_;
    std::unique_ptr<SweepWindow> sweep_;
    std::unique_ptr<MeasureWindow> measure_;
};

}  // namespace vantrel
