// The measuring-line simulator as a page: its window's handlers bound to the
// controls, the line figure drawn from its own drawing (a page reads no files).
#include "line_figure_drawing.h"
#include "measure_load.h"
#include "sweep.h"
#include "page.h"
#include "picture_drawing.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_program.h"
#include "vantrel_spoken.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

class VantrelPage : public web::PageProgram, private VantrelShell {
public:
    VantrelPage()
        : PageProgram(kProgram, kWindow, kControls, kAccessible),
          logic_(model(), surface(id::Slide), surface(id::Meter), *this) {
        logic_.start();
        // The figure itself as the start picture.
        surface(id::Slide).drawPicture(web::lineFigure());
        bindHandlers(logic_, kHandlers);
        makeSweepWindow();
        makeMeasureWindow();
        speak(0, kSpokenReadouts, [this](common::ControlId id) { return logic_.describe(id); });
        speak(measureWindow_, kMeasureSpokenReadouts);
    }
    void activate() override { logic_.FormActivate(); }
    void End() override { PageProgram::End(); }

    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    void menuChosen(int action) override {
        switch (action) {
        case RecordSweep: recordSweep(); break;
        case MeasureLoad: measureLoad(); break;
        case StartExercise: askExercise(); break;
        case AnswerLoad: askAnswer(); break;
        case RevealLoad:
            if (logic_.chosenHidden() >= 0) tell(hiddenName(logic_.chosenHidden()), logic_.reveal());
            break;
        default: break;
        }
    }
    // "#exercise=SEED" starts the exercise of that seed, as --exercise SEED does.
    void started(const web::Settings&, std::string_view fragment) override {
        for (const auto& [key, value] : web::fragmentPairs(fragment)) {
            if (key != "exercise") continue;
            if (const std::optional<std::uint64_t> seed = parseSeed(value)) logic_.startExercise(*seed);
            else tell(kProgram.title, std::string(kProgram.name) + ": --exercise: " + seedRefusal(value));
        }
    }

private:
    // The page has no file to read again: the figure is the program's own.
    void LoadLineFigure() override { surface(id::Slide).drawPicture(web::lineFigure()); }
    // What Slide shows so far goes to the page now.
    void DoEvents() override { surface(id::Slide).flush(); }

    // The sweep's window: the plot drawn by the core, the rows as a CSV
    // download, the plot as a PNG download, Close.
    void makeSweepWindow() {
        sweepWindow_ = addWindow("SweepWindow", sweepform::kWindow, sweepform::kControls, sweepform::kAccessible);
        web::PageSurface& plot = surface(sweepWindow_, sweepform::id::SweepPlot);
        plot.ForeColor = colors::Black;
        onClick(sweepWindow_, sweepform::id::SaveCsv,
                [this] { offerFile("vantrel-sweep.csv", "text/csv", sweepCsv(sweep_)); });
        onClick(sweepWindow_, sweepform::id::SavePlot, [this] { savePicture(sweepWindow_, sweepform::id::SweepPlot); });
        onClick(sweepWindow_, sweepform::id::CloseSweep, [this] { hideWindow(sweepWindow_); });
    }
    void recordSweep() {
        sweep_ = logic_.sweep();
        drawSweep(surface(sweepWindow_, sweepform::id::SweepPlot), sweep_);
        // The read-off lines under the plot, also for a screen reader.
        std::string lines;
        for (const std::string& line : sweepReadings(sweep_)) lines += (lines.empty() ? "" : "\n") + line;
        describeControl(sweepWindow_, sweepform::id::SweepPlot, lines);
        showWindow(sweepWindow_);
    }
    // "Measure the load": the reading taken from the simulator when it opens
    // and on Take the reading, the hand-over a link to Orbisk's page with the
    // values in its address.
    void makeMeasureWindow() {
        measureWindow_ = addWindow("MeasureWindow", loadform::kWindow, loadform::kControls, loadform::kAccessible);
        measure_.emplace(model(measureWindow_));
        namespace field = loadform::id;
        onClick(measureWindow_, field::TakeReading, [this] { measure_->takeReading(logic_.probeReading()); });
        onClick(measureWindow_, field::FromSweep, [this] { measure_->fromSweep(logic_.sweep()); });
        for (common::ControlId f : {field::SwrAtMinimum, field::MinimumAt, field::LoadAt, field::FrequencyAt})
            onLostFocus(measureWindow_, f, [this] { measure_->compute(); });
        onClick(measureWindow_, field::HandOver, [this] { handOver(); });
        onClick(measureWindow_, field::CloseMeasure, [this] { hideWindow(measureWindow_); });
    }
    void measureLoad() {
        measure_->takeReading(logic_.probeReading());
        showWindow(measureWindow_);
    }
    void handOver() {
        const std::optional<LoadReading> r = measure_->reading();
        if (!r) return;
        // "--vswr V --min D" as the fragment "vswr=V&min=D": plain numbers, nothing to escape.
        const std::array<std::string, 4> a = handOverArguments(*r);
        navigate("orbisk.html#" + a[0].substr(2) + "=" + a[1] + "&" + a[2].substr(2) + "=" + a[3]);
    }

    void askExercise() {
        const std::string title(kExerciseText, sizeof kExerciseText - 1 - std::string_view("\u2026").size());
        ask(title, "The seed your teacher gave (a whole number):", [this](const std::string& text) {
            if (const std::optional<std::uint64_t> seed = parseSeed(text)) logic_.startExercise(*seed);
            else tell("No exercise", "No exercise started: " + seedRefusal(text) + ".");
        });
    }
    void askAnswer() {
        const int hidden = logic_.chosenHidden();
        if (hidden < 0) return;
        const std::string title(kAnswerText, sizeof kAnswerText - 1 - std::string_view("\u2026").size());
        ask(title, "The impedance of " + hiddenName(hidden) + " in ohms (as 95+110j):",
            [this, hidden](const std::string& text) {
                // The list's choice may have moved while the question was open.
                if (logic_.chosenHidden() == hidden) tell(hiddenName(hidden), logic_.answer(text));
            });
    }

    VantrelLogic logic_;
    int sweepWindow_ = 0, measureWindow_ = 0;
    Sweep sweep_;
    std::optional<MeasureLoadLogic> measure_;
};

}  // namespace
}  // namespace vantrel

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<vantrel::VantrelPage>(); }
