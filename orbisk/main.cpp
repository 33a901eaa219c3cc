// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include "app.h"
#include "hand_over.h"
#include "instance.h"
#include "orbisk_program.h"
#include "settings.h"

namespace {

// The layers' keys in the settings file, "1" for on.
constexpr const char* kAdmittanceKey = "admittance";
constexpr const char* kScalesKey = "scales";

// A layer whose key has never been written reads as "0" and starts off; stored text other than
// exactly "1" also counts as off.
bool layerOn(const QString& file, const char* key) { return common::readSetting(file, key).value_or("0") == "1"; }

}  // namespace

int main(int argc, char** argv) {
    common::ProgramStart start;
    start.check = [](const QStringList& arguments) {
        return QString::fromStdString(orbisk::parseHandOver(orbisk::handOverTokens(arguments)).error);
    };
    // No value from handToRunning gives false and leaves answer untouched; otherwise answer
    // receives the reply. The instance name has to be the one given to listenForArguments below,
    // or a second start would not find the open window.
    start.handOff = [](const QStringList& arguments, QString* answer) {
        const std::optional<QString> taken = common::handToRunning(common::instanceName(orbisk::kProgram.name), arguments);
        if (!taken) return false;
        *answer = *taken;
        return true;
    };
    start.started = [](common::Form& form, const QStringList& arguments) {
        // The cast holds because the factory passed to runProgram makes an OrbiskWindow.
        auto& window = static_cast<orbisk::OrbiskWindow&>(form);
        const QString file = common::settingsFile(QString::fromLatin1(orbisk::kProgram.name));
        window.logic().setAdmittanceGrid(layerOn(file, kAdmittanceKey));
        window.logic().setWavelengthScales(layerOn(file, kScalesKey));
        // The file name is captured by value because this function has returned by the time a
        // layer is switched.
        window.layersChanged = [&window, file] {
            // Not kept is no fault of the window: nothing is shown.
            common::writeSetting(file, kAdmittanceKey, window.logic().admittanceGrid() ? "1" : "0");
            common::writeSetting(file, kScalesKey, window.logic().wavelengthScales() ? "1" : "0");
        };
        if (!arguments.isEmpty()) window.takeArguments(arguments);
        window.listenForArguments(common::instanceName(orbisk::kProgram.name));
    };
    return common::runProgram(argc, argv, orbisk::kProgram, [] { return std::make_unique<orbisk::OrbiskWindow>(); },
                              start);
}
