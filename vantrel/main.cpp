// Vantrel: the slotted measuring-line simulator.
#include "vantrel_window.h"

#include "app.h"
#include "lab.h"
#include "vantrel_program.h"

namespace {

// --exercise SEED: the hidden loads of a test; with --answers the teacher's
// sheet instead of a window.
constexpr common::ProgramOption kOptions[] = {
    {"exercise", "SEED", "Replaces the terminations with five hidden loads drawn from SEED."},
    {"answers", nullptr, "With --exercise: prints the hidden loads, their SWR and minima, and exits."},
};

// Settles the options by rewriting line: a refusal replaces it whole, while the answer sheet
// clears run and fills output. --answers alone is refused, --exercise SEED with --answers yields
// the sheet, and a valid --exercise SEED alone leaves line unchanged for apply.
void check(common::CommandLine& line) {
    const QString exercise = QStringLiteral("exercise"), answers = QStringLiteral("answers");
    if (!line.run) return;
    if (line.given.contains(answers) && !line.given.contains(exercise)) {
        line = common::commandLineFailure(vantrel::kProgram, QStringLiteral("--answers needs --exercise SEED"));
        return;
    }
    if (!line.given.contains(exercise)) return;
    const std::string text = line.given.value(exercise).toStdString();
    const std::optional<std::uint64_t> seed = vantrel::parseSeed(text);
    if (!seed) {
        line = common::commandLineFailure(vantrel::kProgram,
                                          QStringLiteral("--exercise: %1").arg(QString::fromStdString(vantrel::seedRefusal(text))));
        return;
    }
    if (line.given.contains(answers)) {
        line.run = false;
        line.output = QString::fromStdString(vantrel::answerSheet(*seed));
    }
}

// Parses the seed again because check passes on only the command line, not the number. The
// static_cast is unchecked and relies on main's factory making a VantrelWindow.
void apply(common::Form& window, const common::CommandLine& line) {
    const QString exercise = QStringLiteral("exercise");
    if (!line.given.contains(exercise)) return;
    if (const auto seed = vantrel::parseSeed(line.given.value(exercise).toStdString()))
        static_cast<vantrel::VantrelWindow&>(window).logic().startExercise(*seed);
}

}  // namespace

// The factory and apply belong together: a different window type here would need a different cast
// there.
int main(int argc, char** argv) {
    return common::runProgram(argc, argv, vantrel::kProgram, [] { return std::make_unique<vantrel::VantrelWindow>(); },
                              {kOptions, check, apply});
}
