// A seeded monkey for the real windows: random clicks on the controls by
// objectName, Tab and Backtab, nasty and random texts typed into the focused
// field, list entries chosen by mouse and keyboard. After every event it checks
// that the window still runs, that the handler returned within a bound, and
// that every field holds text the monkey typed into it, a field text, a plain
// number text or one of the system's own words, and never "nan" or "inf".
#pragma once

#include "form.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace monkey {

// The event count of a run: MONKEY_EVENTS when set, else the default.
int eventCount(int byDefault);
// The seed of a run: MONKEY_SEED when set, else the default.
std::uint32_t seed(std::uint32_t byDefault);
// The bound on one event's handlers, ms: MONKEY_BOUND_MS when set, else the
// default (a hang check under the sanitizers, not a speed test).
qint64 boundMs(qint64 byDefault);

// The texts a student may type that have broken programs before.
const QStringList& nastyTexts();
// The numbers at the ends of the double range and around zero.
const QStringList& extremeTexts();

// The words the programs write besides numbers.
const QSet<QString>& systemWords();

// A field text that reads back as itself, or a plain number text likewise.
bool isNumberText(const QString& text);

// "nan" or "inf" in any case, the word "Infinite" left out.
bool spellsNonFinite(const QString& text);

class Monkey {
public:
    Monkey(common::Form& window, std::uint32_t seed);

    // Controls never clicked at random (Exit: it ends the program).
    void avoid(const QString& objectName) { avoided_.insert(objectName); }
    // The percentage of clicks aimed at the buttons alone (the rest go to any
    // control, buttons included); 50 unless set.
    void setButtonShare(int percent) { buttonShare_ = percent; }
    // The bound on one event, ms (2000 unless set; MONKEY_BOUND_MS overrides both).
    void setBoundMs(qint64 ms) { boundMs_ = boundMs(ms); }
    // Texts this window's fields take (its switches' words), typed in one
    // text of five besides the nasty and random ones.
    void addTexts(const QStringList& texts) { ownTexts_ << texts; }
    // A further word this window writes into its fields.
    void allowWord(const QString& word) { words_.insert(word); }
    // A further event of the window's own (e.g. a damaged picture file), chosen
    // with the given weight among the standard ones.
    void addEvent(const QString& name, int weight, std::function<QString(std::mt19937&)> event);

    // A further event: an extreme or plausible number typed into each of the
    // inputs in turn (each left by a click on the next, as a student does),
    // then a click on one of the buttons.
    void addExtremes(const QStringList& inputs, const QStringList& buttons, int weight);

    // A further event: an enabled entry of the window's own menu chosen, each
    // question that opens meanwhile answered with a text of the run's (a
    // seed, an impedance, a nasty text) and accepted or cancelled, any other
    // dialog cancelled. A window it shows (a lab window, a dialog of the
    // window's own) becomes part of the run: its controls are clicked and
    // typed into, its fields checked, except the controls named in keepOff
    // (those that open a file dialog or reach beyond the process).
    void addMenuEvent(int weight, const QStringList& keepOff = {});

    // Runs the events; returns "" when every check held, else what failed,
    // with the seed and the last events.
    QString run(int events);

    // Events of each kind sent so far.
    const std::map<QString, int>& counts() const { return counts_; }
    qint64 slowestMs() const { return slowestMs_; }
    // Per field: the texts seen in it that the program wrote (initial ones included).
    const std::map<QString, QSet<QString>>& written() const { return written_; }

private:
    QString step();
    QString check() const;
    QString clickControl();
    QString pressTab(bool back);
    QString typeText();
    QString chooseEntry();
    QString pressKey();
    QString randomText();
    QString chooseMenuEntry();
    void adoptShownWindows();
    void typeInto(QWidget* field, const QString& text);
    common::TextField* focusedField() const;
    template <class T>
    T* pick(const QList<T*>& from);

    common::Form& w_;
    std::uint32_t seed_;
    std::mt19937 rng_;
    QSet<QString> avoided_;
    QSet<QString> words_;
    QStringList ownTexts_;
    QList<QWidget*> controls_;
    QList<common::TextField*> fields_;
    QList<common::ListBox*> lists_;
    QList<common::Form*> adopted_;  // the windows beside w_ taken into the run
    // Per field: the text it held right after the monkey last typed into it,
    // while the field still holds it.
    mutable std::map<common::TextField*, QString> typed_;
    struct Extra {
        QString name;
        int weight;
        std::function<QString(std::mt19937&)> event;
    };
    QList<Extra> extras_;
    std::map<QString, int> counts_;
    mutable std::map<QString, QSet<QString>> written_;
    QStringList recent_;
    qint64 slowestMs_ = 0;
    bool typing_ = false;
    int buttonShare_ = 50;
    qint64 boundMs_;
    qint64 longestKeyMs_ = 0;
};

// Runs the monkey on a shown window, prints what it sent, then ends the
// program by its Exit button: "" when all held, else what failed.
QString runAndExit(Monkey& m, common::Form& window, const char* exitButton, int events);

}  // namespace monkey
