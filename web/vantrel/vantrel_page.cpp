// The measuring-line simulator as a page: its window's handlers bound to the
// controls, the line figure drawn from its own drawing (a page reads no files).
#include "line_figure_drawing.h"
#include "page.h"
#include "picture_drawing.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_program.h"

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
    }
    void activate() override { logic_.FormActivate(); }
    void End() override { PageProgram::End(); }

    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    void menuChosen(int action) override {
        switch (action) {
        case StartExercise: askExercise(); break;
        case AnswerLoad: askAnswer(); break;
        case RevealLoad:
            if (logic_.chosenHidden() >= 0) tell(hiddenName(logic_.chosenHidden()), logic_.reveal());
            break;
        default: break;
        }
    }
    // "#exercise=SEED" starts the exercise of that seed, as --exercise SEED does.
    void started(const std::map<std::string, std::string>&, std::string_view fragment) override {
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
};

}  // namespace
}  // namespace vantrel

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<vantrel::VantrelPage>(); }
