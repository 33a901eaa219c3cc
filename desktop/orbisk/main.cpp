// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include "app.h"
#include "hand_over.h"
#include "instance.h"
#include "orbisk_program.h"
#include "settings.h"

namespace {

// The options that hand a load over; an open Orbisk takes the same on its socket.
constexpr common::ProgramOption kOptions[] = {
    {"vswr", "V", "A measured standing-wave ratio (1 or more, or Infinite)"},
    {"min", "D",
     "and the distance from a voltage minimum to the load in\n"
     "                    wavelengths: the load is found and drawn on the chart."},
    {"load", "R+Xj", "A load impedance, e.g. 95+110j, 95-110j or 50, plotted."},
    {"length", "L", "The length of line in wavelengths for the rotations."},
    {"z0", "Z0",
     "The line's characteristic impedance (50 without it).\n"
     "                    With an Orbisk open already, these fill that window."},
};
// Only the number of rows is compared: an option added to one table alone stops the build, but
// names and order have to be kept in step by hand.
static_assert(std::size(kOptions) == orbisk::kHandOverOptions.size());

}  // namespace

int main(int argc, char** argv) {
    common::ProgramOptions start;
    start.options = kOptions;
    start.usage = "[--vswr V --min D | --load R+Xj [--length L]] [--z0 Z0]";
    start.check = [](common::CommandLine& line) {
        // This is the parser OrbiskWindow::takeArguments uses too, so the command line and the
        // socket refuse the same input; any error text replaces the whole parsed line with a
        // failure.
        const std::string what = orbisk::parseHandOver(orbisk::handOverTokens(line.programArguments)).error;
        if (!what.empty()) line = common::commandLineFailure(orbisk::kProgram, QString::fromStdString(what));
    };
    start.handOff = [](const QStringList& arguments, QString* answer) {
        const std::optional<QString> taken =
            common::handToRunning(common::instanceName(orbisk::kProgram.name), arguments);
        // No value means no instance of this user's took the line, and answer stays untouched.
        if (!taken) return false;
        // The socket's own reasons (a line too long, no answer) named as the window's are.
        const QString prefix = QStringLiteral("%1: ").arg(QString::fromLatin1(orbisk::kProgram.name));
        *answer = taken->isEmpty() || taken->startsWith(prefix) ? *taken : prefix + *taken;
        // True for a refusal as well: the line was delivered, and answer carries the reason, or is
        // empty when the options were taken.
        return true;
    };
    start.started = [](common::Form& form, const common::CommandLine& line) {
        const QStringList& arguments = line.programArguments;
        // The cast is unchecked and holds only because the factory passed to runProgram below
        // makes an OrbiskWindow; change the two together.
        auto& window = static_cast<orbisk::OrbiskWindow&>(form);
        const QString file = common::settingsFile(QString::fromLatin1(orbisk::kProgram.name));
        orbisk::applyLayerSettings(window.logic(), [&file](std::string_view key) -> std::optional<std::string> {
            const std::optional<QByteArray> kept = common::readSetting(file, std::string(key).c_str());
            return kept ? std::optional<std::string>(kept->toStdString()) : std::nullopt;
        });
        // Holds its own copy of file, since the window calls this long after the handler has
        // returned; the reader above only borrows it.
        window.keepSetting = [file](const char* key, const char* value) {
            // Not kept is no fault of the window: nothing is shown.
            common::writeSetting(file, key, value);
        };
        // This start's own options go in before the socket opens, so those of a later start land
        // on top of them.
        if (!arguments.isEmpty()) window.takeArguments(arguments);
        window.listenForArguments(common::instanceName(orbisk::kProgram.name));
    };
    return common::runProgram(
        argc, argv, orbisk::kProgram, [] { return std::make_unique<orbisk::OrbiskWindow>(); }, start);
}
