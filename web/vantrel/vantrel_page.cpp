// The measuring-line simulator as a page: its window's handlers bound to the
// controls, the line figure drawn from its own drawing (a page reads no files).
#include "lab_window_logic.h"
#include "line_figure_drawing.h"
#include "measure_load.h"
#include "sweep.h"
#include "page.h"
#include "picture_drawing.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_menu.h"
#include "vantrel_program.h"
#include "vantrel_spoken.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

class VantrelPage : public web::PageProgram, private VantrelShell, private VantrelMenuShell {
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

    // The lab's entries, run by the core (vantrel_menu.h); the page opens what they ask for.
    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    void menuChosen(int action) override {
        chooseMenuEntry(logic_, action, *this);
        reportExercise();
        showExercise();
    }
    // "#exercise=SEED" starts the exercise of that seed, as --exercise SEED
    // does, with the teacher's choices after it ("&tools=probe&tries=2");
    // "&resume=STATE" takes a saved exercise of the same seed and choices up
    // again where it was left.
    void started(const web::Settings&, std::string_view fragment) override {
        const auto pairs = web::fragmentPairs(fragment);
        std::optional<std::string> saved;
        for (const auto& [key, value] : pairs)
            if (key == "resume") saved = value;
        for (const auto& [key, value] : pairs) {
            if (key != "exercise") continue;
            const std::optional<std::uint64_t> seed = parseSeed(value);
            if (!seed) {
                tell(refusedStartSeed(value));
                continue;
            }
            const ChoicesRead choices = readChoices(pairs);
            if (!choices.choices) {
                tell(refusedStartChoice(choices.refusal));
                continue;
            }
            std::optional<Exercise> resumed;
            if (saved) resumed = Exercise::fromState(*saved);
            if (resumed && resumed->seed() == *seed && resumed->choices() == *choices.choices) {
                logic_.resumeExercise(std::move(*resumed));
            } else {
                if (saved) tell(refusedState());
                logic_.startExercise(*seed, *choices.choices);
            }
            saved.reset();
            reportExercise();
        }
        showExercise();
    }

private:
    // The exercise's state, score and status for a learning platform, with
    // the answer just judged; sent when they changed.
    void reportExercise() {
        const std::optional<Exercise>& e = logic_.exercise();
        if (!e) return;
        const std::string state = e->state();
        const bool answered = e->judged() != judgedSent_;
        if (state == stateSent_ && !answered) return;
        std::string json = "{\"state\":" + web::jsonText(state) + ",\"score\":" + std::to_string(e->score()) +
                           ",\"status\":" + web::jsonText(e->status()) +
                           ",\"pass\":" + std::to_string(e->choices().passMark);
        if (answered && e->lastGraded()) {
            const PlatformAnswer a = platformAnswer(*e->lastGraded());
            json += ",\"answer\":{\"id\":" + web::jsonText(a.id) + ",\"response\":" + web::jsonText(a.response) +
                    ",\"result\":" + web::jsonText(a.result) + ",\"weighting\":" + std::to_string(a.weighting) +
                    ",\"description\":" + web::jsonText(a.description) + "}";
        }
        graded(json + "}");
        stateSent_ = state;
        judgedSent_ = e->judged();
    }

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
                [this] { offerFile(kSweepCsvFile, "text/csv", sweepCsv(sweep_)); });
        onClick(sweepWindow_, sweepform::id::SavePlot, [this] { savePicture(sweepWindow_, sweepform::id::SweepPlot); });
        onClick(sweepWindow_, sweepform::id::CloseSweep, [this] { hideWindow(sweepWindow_); });
    }
    void showSweep(const Sweep& sweep) override {
        sweep_ = sweep;
        drawSweep(surface(sweepWindow_, sweepform::id::SweepPlot), sweep_);
        // The read-off lines under the plot, also for a screen reader.
        describeControl(sweepWindow_, sweepform::id::SweepPlot, sweepDescription(sweep_));
        showWindow(sweepWindow_);
    }
    // "Measure the load": the reading taken from the simulator when it opens
    // and on Take the reading, the hand-over a link to Orbisk's page with the
    // values in its address.
    void makeMeasureWindow() {
        measureWindow_ = addWindow("MeasureWindow", loadform::kWindow, loadform::kControls, loadform::kAccessible);
        measure_.emplace(model(measureWindow_), logic_);
        bindHandlers(measureWindow_, *measure_, kMeasureHandlers);
        namespace field = loadform::id;
        onClick(measureWindow_, field::HandOver, [this] { handOver(); });
        onClick(measureWindow_, field::CloseMeasure, [this] { hideWindow(measureWindow_); });
    }
    MeasureLoadLogic& measureLoad() override { return measure_->logic(); }
    void showMeasureLoad() override { showWindow(measureWindow_); }
    void tell(const midend::Dialog& message) override { PageProgram::tell(message); }
    void ask(const midend::Dialog& question, std::function<void(const std::string&)> answered) override {
        // An answer typed changes the exercise after the menu's entry has run;
        // it may also start one (the seed's question): the page shows it.
        PageProgram::ask(question, [this, answered = std::move(answered)](const std::string& text) {
            answered(text);
            reportExercise();
            showExercise();
        });
    }
    void handOver() {
        const std::optional<LoadReading> r = measure_->logic().reading();
        if (!r) return;
        // "--vswr V --min D" as the fragment "vswr=V&min=D": plain numbers, nothing to escape.
        const std::array<std::string, 4> a = handOverArguments(*r);
        openBeside(std::string(kOrbiskPage) + "#" + a[0].substr(2) + "=" + a[1] + "&" + a[2].substr(2) + "=" + a[3],
                   siblingMissing(kOrbiskPage), newTabRefused(kOrbiskPage));
    }
    // The exercise going on, in the title, beside the window and in the
    // address (Back and a reload bring it again), when it changed.
    void showExercise() {
        const std::string fragment = exerciseFragment(logic_);
        if (fragment == shownExercise_) return;
        shownExercise_ = fragment;
        showMode(exerciseTitle(logic_), exerciseCaption(logic_), fragment);
    }

    VantrelLogic logic_;
    int sweepWindow_ = 0, measureWindow_ = 0;
    std::string shownExercise_;  // the address fragment of the exercise last shown
    Sweep sweep_;
    std::optional<MeasureWindowLogic> measure_;
    std::string stateSent_;  // the exercise's state last sent to the platform
    int judgedSent_ = 0;     // its answers judged when it was sent
};

}  // namespace
}  // namespace vantrel

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<vantrel::VantrelPage>(); }
