// The traveling-wave animator as a page: its window's handlers bound to the
// controls, and Plot's run advanced from the page's animation frames at the
// pace the Speed field sets, as the desktop's timer paces it.
#include "midend/run_pacing.h"
#include "page.h"
#include "travel_controls.h"
#include "travel_logic.h"
#include "travel_program.h"
#include "travel_spoken.h"

namespace travel {
namespace {

class TravelPage : public web::PageProgram {
public:
    TravelPage()
        : PageProgram(kProgram, kWindow, kControls, kAccessible),
          logic_(model(), surface(id::Plotbox), *this),
          pacing_(logic_) {
        onClick(id::cmdPlot, [this] { plot(); });
        bindHandlers(logic_, kHandlers);
        speak(0, kSpokenReadouts, [this](common::ControlId id) { return logic_.describe(id); });
    }

    bool busy() const override { return logic_.running(); }

    bool frame(double nowMs) override {
        if (!logic_.running() || ended()) return false;
        return pacing_.catchUp(nowMs, web::pageClock);
    }

    // The page's tab was hidden for pausedMs: the run goes on where it was.
    void paused(double pausedMs) override { pacing_.paused(pausedMs); }

    void End() override {
        // The run ends at once: no further frame, nothing written.
        logic_.stop();
        PageProgram::End();
    }

private:
    void plot() {
        // Input waits while a run lasts (the page holds it).
        if (logic_.running()) return;
        logic_.cmdPlotClick();
        // The run's clock starts at its first frame, drawn at once, inside the Click.
        pacing_.start(web::pageClock());
        if (logic_.running()) logic_.drawNextFrame();
    }

    TravelLogic logic_;
    common::midend::RunPacing<TravelLogic> pacing_;  // when the run's frames are due, page clock milliseconds
};

}  // namespace
}  // namespace travel

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<travel::TravelPage>(); }
