// The Smith-chart calculator's window: the controls of its table bound to the
// form model, the chart surface SC, and every event handed to the logic;
// beyond them the window menu's own entries (a load from a measurement, the
// layers, a blank chart for paper) and loads handed over from outside.
#pragma once

#include "form.h"
#include "measured_load_dialog.h"
#include "orbisk_logic.h"
#include "orbisk_menu.h"

#include <functional>
#include <memory>

namespace common {
class ArgumentServer;
class Surface;
}  // namespace common

namespace orbisk {

// The window that asks for a measurement: built from its table, it hides
// when closed instead of ending the program.
class MeasuredLoadWindow : public common::Form {
    Q_OBJECT
public:
    explicit MeasuredLoadWindow(double Zo);
    MeasuredLoadDialogLogic& logic() { return logic_; }
    // Runs when OK found a load.
    std::function<void(const MeasuredLoad&)> accepted;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    MeasuredLoadDialogLogic logic_;
};

class OrbiskWindow : public common::Form, private common::Shell, private OrbiskMenuShell {
    Q_OBJECT
public:
    explicit OrbiskWindow(QWidget* parent = nullptr);
    ~OrbiskWindow() override;

    // The chart surface, in reflection-coefficient coordinates.
    common::Surface* chart() const { return SC_; }
    // The program's handlers and procedures.
    OrbiskLogic& logic() { return logic_; }
    // Closes the window and ends the program at once.
    void End() override { Form::End(); }

    // The menu's own entries; the core runs them (orbisk_menu.h), this
    // window opens what they ask for.
    std::vector<common::MenuItem> menuItems() const override { return logic_.menuItems(); }
    void menuChosen(int action) override { chooseMenuEntry(logic_, model(), action, *this); }
    // Keeps a setting the menu changed (a layer turned on or off) for the next start.
    std::function<void(const char* key, const char* value)> keepSetting;

    // That window, null until first asked.
    MeasuredLoadWindow* measuredLoadWindow() const { return measured_.get(); }
    // A blank chart for paper, an A4 page with the chart in its middle at the
    // chart's scale at 100 % (kBlankPage): the full grid, both wavelength
    // scales, and the admittance grid when that layer is on.
    std::unique_ptr<common::Surface> blankChart() const;

    // Options handed over (--vswr, --min, --z0, --load, --length as tokens):
    // applied to the window, or the reason they are refused (nothing changes).
    QString takeArguments(const QStringList& tokens);
    // Listens for options from later starts on the local socket of that name;
    // false when another window listens there.
    bool listenForArguments(const QString& name);

private:
    // What the menu's entries ask for: the window that asks for a
    // measurement (one kept while this window lives), the blank chart
    // printed on A4, a setting kept.
    MeasuredLoadDialogLogic& measuredLoad() override;
    void showMeasuredLoad() override;
    void printBlankChart() override;
    void store(const char* key, const char* value) override {
        if (keepSetting) keepSetting(key, value);
    }

    common::Surface* SC_;
    OrbiskLogic logic_;
    std::unique_ptr<MeasuredLoadWindow> measured_;
    common::ArgumentServer* server_ = nullptr;
};

// The hand-over options as the core reads them.
std::vector<std::string> handOverTokens(const QStringList& tokens);

}  // namespace orbisk
