/*
 * Drives a program's window with random clicks, keys, typed texts, list choices and registered
 * extra events, and looks for a wrong field text or a slow handler after each one. The run loop
 * takes one step, lets queued events finish, then checks the fields; the first fault ends the run
 * with a report that names the seed and the last events. Random choices come from one seeded
 * generator, so an added or reordered draw changes what a known seed does. Typing records what
 * each field then holds, and the check uses that record to tell the monkey's text from the
 * program's. Extra events and controls to avoid have to be registered before the run starts.
 */
#include "monkey.h"

#include "numbers/numbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace monkey {

// An unset or empty variable leaves the default. Text that does not begin with a number counts as
// 0, and the run then makes no step at all.
int eventCount(int byDefault) {
    const char* v = std::getenv("MONKEY_EVENTS");
    return v && *v ? std::atoi(v) : byDefault;
}

std::uint32_t seed(std::uint32_t byDefault) {
    const char* v = std::getenv("MONKEY_SEED");
    return v && *v ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)) : byDefault;
}

qint64 boundMs(qint64 byDefault) {
    const char* v = std::getenv("MONKEY_BOUND_MS");
    return v && *v ? std::atoll(v) : byDefault;
}

// Texts at the edges of number reading: values beyond or below the range of a double, prefixes and
// exponents without digits, a decimal comma, stray blanks and non-ASCII signs. The list is built
// once, on first use.
const QStringList& nastyTexts() {
    static const QStringList texts = [] {
        QStringList t = {
            "1e308",      "-1e308",
            "1e-320",     "-1e-320",
            "1.8e308",    "1e309",
            "4.9e-324",   "&HFFFFFFFFFFFFFFFF",
            "&H7FFFFFFF", "&O777777777777777777777777",
            "&H",         "&O",
            "NaN",        "nan",
            "inf",        "-inf",
            "Infinite",   ".",
            "-",          "+",
            "-.",         "E",
            "1E",         "1D300",
            "1d-300",     "0",
            "-0",         "00",
            "1",          "2",
            "53",         "54",
            "-1",         "0.5",
            "1e15",       "999999999999999",
            "1e-5",       "0.00001",
            "12abc",      " 20.1",
            "\t3",        "1 2 3",
            "Y",          "N",
            "y",          "n",
            "YES",        "no",
            "open",       "MeterOff",
            "",           " ",
            "100",        "-100",
            "1000000",    "0.25",
            "-0.25",      "3.14159265359",
            "1.#INF",     "0x10",
            "1,5",        "½",
            "∞",          "−1",
        };
        // Long texts that are also extreme values: 400 nines exceed the largest double, about
        // 1.8e308, and 350 zeros after the point put the 1 below the smallest, about 4.9e-324.
        t << QString(400, QChar('9')) << QString("1e") + QString(300, QChar('9'))
          << QString("0.") + QString(350, QChar('0')) + "1" << QString(2000, QChar('7'));
        return t;
    }();
    return texts;
}

const QStringList& extremeTexts() {
    static const QStringList texts = {
        "1e308",  "-1e308",  "1.8e308", "-1.8e308", "1e-320", "-1e-320", "4.9e-324", "0", "-0",  "&HFFFFFFFFFFFFFFFF",
        "999999", "-999999", "1e15",    "1e-5",     "1",      "-1",      ".",        "-", "NaN", "inf"};
    return texts;
}

// Texts a field may hold although the monkey did not type them. Each Monkey starts from a copy and
// adds the initial texts of the fields it finds.
const QSet<QString>& systemWords() {
    static const QSet<QString> words = {"MeterOff", "Infinite", "-Infinite", "Undefined", "open", "Y", "N",
                                        "2",        "53",       "1",         "50",        "0",    ""};
    return words;
}

// Being readable as a number is not enough: the value is written back in both of the program's
// formats, and one of them must give exactly the same text.
bool isNumberText(const QString& text) {
    const std::string t = text.toStdString();
    const double v = num::fieldNumber(t);
    return num::fieldText(v) == t || num::plainNumberText(v) == t;
}

// The word "infinite" is taken out first because it contains "inf". "-Infinite" leaves "-" and
// passes, while "inf" and "Infinity" are still caught.
bool spellsNonFinite(const QString& text) {
    QString lower = text.toLower();
    lower.remove(QStringLiteral("infinite"));
    return lower.contains(QStringLiteral("nan")) || lower.contains(QStringLiteral("inf"));
}

Monkey::Monkey(common::Form& window, std::uint32_t seed)
    : w_(window), seed_(seed), rng_(seed), words_(systemWords()), boundMs_(boundMs(2000)) {
    // The controls are collected once, so one created later is not used unless its window is
    // adopted. Unnamed children and Qt's own "qt_" parts are left out, since reports and the list
    // of avoided controls go by object name.
    for (QWidget* c : w_.findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QStringLiteral("qt_"))) continue;
        controls_ << c;
        if (auto* f = qobject_cast<common::TextField*>(c)) {
            fields_ << f;
            words_.insert(f->text());  // its initial text
        }
        if (auto* l = qobject_cast<common::ListBox*>(c)) lists_ << l;
    }
}

// The weight is added to the 100 points of the built-in events: a weight of 25 gives this event 25
// chances in 125 if it is the only extra.
void Monkey::addEvent(const QString& name, int weight, std::function<QString(std::mt19937&)> event) {
    extras_.push_back({name, weight, std::move(event)});
}

template <class T>
T* Monkey::pick(const QList<T*>& from) {
    // An empty list has to be caught here, because the distribution's range would run from 0 to
    // -1. Callers must expect null.
    if (from.isEmpty()) return nullptr;
    return from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(rng_)];
}

common::TextField* Monkey::focusedField() const {
    return qobject_cast<common::TextField*>(QApplication::focusWidget());
}

// Types the text as key presses: printable ASCII by its keys, anything else
// (controls, Latin-1, other letters) as a key event carrying just its text,
// as an input method sends it. A tab or line feed is a key press too, not a
// move of the focus: the monkey's Tab is its own event. Each key is one event
// for the bound, however long the text.
void Monkey::typeInto(QWidget* field, const QString& text) {
    for (QChar c : text) {
        QElapsedTimer clock;
        clock.start();
        const ushort u = c.unicode();
        if (u > 0x20 && u < 0x7f) QTest::keyClick(field, static_cast<char>(u));
        else if (u == 0x20) QTest::keyClick(field, Qt::Key_Space);
        else QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        longestKeyMs_ = std::max(longestKeyMs_, clock.elapsed());
    }
    // Tells run() to judge the slowest single key and not the sum. 2000 characters at 2 ms each
    // take 4000 ms, which would break a bound of 2000 ms although no key was slow.
    typing_ = true;
}

QString Monkey::randomText() {
    std::uniform_int_distribution<int> kind(0, 12);
    // Once own texts exist, one draw in five takes one of them. The other draws go by kind: 0 to 5
    // a nasty text, 6 to 9 random characters, 10 to 12 a plausible number.
    if (!ownTexts_.isEmpty() && std::uniform_int_distribution<int>(0, 4)(rng_) == 0)
        return ownTexts_[std::uniform_int_distribution<qsizetype>(0, ownTexts_.size() - 1)(rng_)];
    const int k = kind(rng_);
    if (k >= 10) {
        // A number a student would type: whole, with decimals, a fraction below
        // 1, negative now and then, in exponent form now and then.
        const int form = std::uniform_int_distribution<int>(0, 5)(rng_);
        const double scale[] = {100, 2, 1, 1000, 0.01, 10};
        double v = std::uniform_real_distribution<double>(0, scale[form])(rng_);
        if (std::uniform_int_distribution<int>(0, 5)(rng_) == 0) v = -v;
        // Form 0 is a whole number up to 100 and form 5 is in exponent form. The others have one
        // to four decimals, so a value below 0.01 may well come out as "0.0".
        if (form == 0) return QString::number(std::round(v));
        if (form == 5) return QString::number(v, 'e', std::uniform_int_distribution<int>(0, 4)(rng_));
        return QString::number(v, 'f', std::uniform_int_distribution<int>(1, 4)(rng_));
    }
    if (k < 6) return nastyTexts()[std::uniform_int_distribution<qsizetype>(0, nastyTexts().size() - 1)(rng_)];
    QString t;
    const int n = std::uniform_int_distribution<int>(1, k == 9 ? 60 : 12)(rng_);
    static const char numberish[] = "0123456789.+-eEdD&HhOo \t";
    for (int i = 0; i < n; ++i) {
        // The array ends with a zero byte, so the last usable index is its size minus 2: 25 bytes
        // hold 24 characters, at 0 to 23.
        if (k == 6) t += QChar(numberish[std::uniform_int_distribution<int>(0, sizeof numberish - 2)(rng_)]);
        else if (k == 7) t += QChar(std::uniform_int_distribution<int>(0x20, 0x7e)(rng_));
        else t += QChar(std::uniform_int_distribution<int>(1, 0xff)(rng_));  // any Latin-1 byte, controls too
    }
    return t;
}

QString Monkey::clickControl() {
    // A share of the clicks goes to the buttons, where the handlers are.
    const bool button = std::uniform_int_distribution<int>(0, 99)(rng_) < buttonShare_;
    // Built anew for each click, because handlers can show and hide controls. If nothing
    // qualifies, the step does nothing but still counts as an event.
    QList<QWidget*> visible;
    for (QWidget* c : controls_)
        if (c->isVisible() && !avoided_.contains(c->objectName()) && (!button || qobject_cast<QPushButton*>(c)))
            visible << c;
    QWidget* c = pick(visible);
    if (!c) return "click on nothing";
    // Both ends of the range are included, hence the minus 1. The lower limit of 0 keeps the range
    // valid for a control without width or height.
    const QPoint at(std::uniform_int_distribution<int>(0, std::max(0, c->width() - 1))(rng_),
                    std::uniform_int_distribution<int>(0, std::max(0, c->height() - 1))(rng_));
    QWidget* target = c;
    // A list takes its mouse clicks on the viewport, a child widget with coordinates of its own,
    // so the point drawn for the list is not used there.
    if (auto* l = qobject_cast<common::ListBox*>(c)) target = l->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target == c ? at : target->rect().center());
    if (qobject_cast<QPushButton*>(c)) ++counts_[c->objectName()];
    return QString("click %1").arg(c->objectName());
}

QString Monkey::pressTab(bool back) {
    QWidget* f = QApplication::focusWidget();
    if (!f) f = &w_;
    QTest::keyClick(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return back ? "Backtab" : "Tab";
}

QString Monkey::typeText() {
    common::TextField* f = focusedField();
    if (!f) {
        QList<common::TextField*> shown;
        for (common::TextField* t : fields_)
            if (t->isVisible()) shown << t;
        f = pick(shown);
        if (!f) return "type into nothing";
        QTest::mouseClick(f, Qt::LeftButton);
        // The click can set off handlers that move the focus. Typing on would then send keys to a
        // field without the focus, so the step ends as a mere click.
        if (focusedField() != f) return QString("click %1 (to type; the focus went elsewhere)").arg(f->objectName());
    }
    const bool replace = std::uniform_int_distribution<int>(0, 3)(rng_) != 0;
    if (replace) {
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
    }
    const QString t = randomText();
    typeInto(f, t);
    // The record is the field's content, not the text sent: the field may have dropped characters
    // or kept older text round the new. check() compares against this exact content.
    typed_[f] = f->text();
    QString shown = t.left(40);
    shown.replace('\t', "\\t");
    return QString("%1 \"%2\"%3 into %4")
        .arg(replace ? "type" : "append", shown, t.size() > 40 ? "..." : "", f->objectName());
}

QString Monkey::chooseEntry() {
    common::ListBox* l = pick(lists_);
    if (!l || l->count() == 0) return "choose in no list";
    if (std::uniform_int_distribution<int>(0, 3)(rng_) == 0) {
        // By keyboard: the list takes the focus, then an arrow key moves the choice.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->viewport()->rect().center());
        static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
        const Qt::Key k = keys[std::uniform_int_distribution<int>(0, 4)(rng_)];
        QTest::keyClick(l, k);
        return QString("key %1 in %2").arg(int(k), 0, 16).arg(l->objectName());
    }
    const int row = std::uniform_int_distribution<int>(0, l->count() - 1)(rng_);
    QListWidgetItem* item = l->item(row);
    // An entry out of view has its rectangle outside the viewport, and a click there would miss
    // it, so the list scrolls first.
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
    return QString("choose \"%1\" in %2").arg(item->text(), l->objectName());
}

QString Monkey::pressKey() {
    static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Backspace,
                                   Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,    Qt::Key_Space};
    QWidget* f = QApplication::focusWidget();
    if (!f) f = &w_;
    // Space presses a focused button; never the ones the monkey avoids.
    const bool harmlessOnly = avoided_.contains(f->objectName());
    // Space is the last of the eight keys, so ending the range at index 6 leaves out just that
    // one.
    const Qt::Key k = keys[std::uniform_int_distribution<int>(0, harmlessOnly ? 6 : 7)(rng_)];
    QTest::keyClick(f, k);
    // Without this, Backspace on a typed "12abc" would leave "12ab", which check() would report as
    // a text the program wrote.
    if (auto* t = qobject_cast<common::TextField*>(f)) typed_[t] = t->text();  // an edit of the student's
    return QString("key %1 on %2").arg(int(k), 0, 16).arg(f->objectName());
}

QString Monkey::step() {
    int extraWeight = 0;
    for (const Extra& e : extras_) extraWeight += e.weight;
    // The first 100 values belong to the built-in events: 25 click, 17 Tab, 5 Backtab, 33 type, 13
    // list and 7 other keys. Values from 100 up belong to the extras.
    int r = std::uniform_int_distribution<int>(0, 99 + extraWeight)(rng_);
    QString what;
    if (r < 25) what = clickControl(), ++counts_["click"];
    else if (r < 42) what = pressTab(false), ++counts_["Tab"];
    else if (r < 47) what = pressTab(true), ++counts_["Backtab"];
    else if (r < 80) what = typeText(), ++counts_["type"];
    else if (r < 93 && !lists_.isEmpty()) what = chooseEntry(), ++counts_["list"];
    else if (r < 93) what = clickControl(), ++counts_["click"];
    else if (r < 100) what = pressKey(), ++counts_["key"];
    else {
        // Finds the extra by using up the weights in turn. With weights 5 and 10, a draw of 107
        // becomes 7, passes the first extra, becomes 2 and takes the second.
        r -= 100;
        for (const Extra& e : extras_) {
            if (r < e.weight) {
                what = e.name + ": " + e.event(rng_);
                ++counts_[e.name];
                break;
            }
            r -= e.weight;
        }
    }
    return what;
}

// Returns an empty text when all is well. Although const, it updates typed_ and written_, so it
// belongs after each step and is not a mere query.
QString Monkey::check() const {
    if (w_.ended() || !w_.isVisible()) return "the window is gone";
    for (common::TextField* f : fields_) {
        const QString t = f->text();
        const auto typed = typed_.find(f);
        if (typed != typed_.end()) {
            // A field that still holds the monkey's own text is not judged, even if that text is
            // "nan".
            if (typed->second == t) continue;
            typed_.erase(typed);  // a handler wrote the field: the student's text is gone
        }
        // Comes before the test for words and numbers, so that neither can let a not-a-number or
        // infinite value through.
        if (spellsNonFinite(t)) return QString("%1 shows \"%2\"").arg(f->objectName(), t);
        if (words_.contains(t) || isNumberText(t)) {
            QSet<QString>& seen = written_[f->objectName()];
            // The limit keeps memory bounded in long runs; the count reported for a field
            // therefore stops at 10000.
            if (seen.size() < 10000) seen.insert(t);
            continue;
        }
        return QString("%1 holds \"%2\": neither typed, nor a number text, nor a word of the program")
            .arg(f->objectName(), t.left(80));
    }
    return {};
}

void Monkey::addMenuEvent(int weight, const QStringList& keepOff) {
    for (const QString& name : keepOff) avoid(name);
    // The generator passed in is not needed, as chooseMenuEntry() draws from rng_, the same one
    // step() hands over.
    addEvent(QStringLiteral("menu"), weight, [this](std::mt19937&) { return chooseMenuEntry(); });
}

QString Monkey::chooseMenuEntry() {
    std::vector<common::MenuItem> entries;
    for (const common::MenuItem& item : w_.menuItems())
        if (item.enabled) entries.push_back(item);
    if (entries.empty()) return "no menu entry enabled";
    const common::MenuItem chosen = entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(rng_)];
    QStringList said{QStringLiteral("choose \"%1\"").arg(QString::fromStdString(chosen.caption))};
    // The questions the entry asks run their own event loops: answered from
    // inside them, by a timer that runs only while the entry is handled.
    QTimer answer;
    // An interval of 0 fires whenever the running event loop has nothing else to do, so several
    // questions in a row are each answered as they appear. With no modal window open, a tick does
    // nothing.
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [this, &said] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* ask = qobject_cast<QInputDialog*>(modal)) {
            // Three kinds of answer, equally likely: a whole number, a complex number such as
            // "120+45j", or any random text. Four out of five are accepted and the rest are
            // cancelled.
            const int kind = std::uniform_int_distribution<int>(0, 2)(rng_);
            const QString text = kind == 0   ? QString::number(std::uniform_int_distribution<int>(0, 99999)(rng_))
                                 : kind == 1 ? QStringLiteral("%1%2%3j")
                                                   .arg(std::uniform_int_distribution<int>(0, 500)(rng_))
                                                   .arg(std::uniform_int_distribution<int>(0, 1)(rng_) ? '+' : '-')
                                                   .arg(std::uniform_int_distribution<int>(0, 500)(rng_))
                                             : randomText();
            const bool accept = std::uniform_int_distribution<int>(0, 4)(rng_) != 0;
            ask->setTextValue(text);
            QString shown = text.left(40);
            shown.replace('\t', "\\t");
            said << QStringLiteral("%1 \"%2\" in %3").arg(accept ? "answer" : "cancel", shown, ask->objectName());
            accept ? ask->accept() : ask->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            said << QStringLiteral("close %1").arg(dialog->objectName());
            dialog->reject();
        }
    });
    answer.start();
    w_.menuChosen(chosen.action);
    answer.stop();
    // The chosen entry may have opened another window; its controls join the later steps and its
    // fields the later checks.
    adoptShownWindows();
    return said.join(", ");
}

void Monkey::adoptShownWindows() {
    // In the order of their titles: the same for every run of a seed.
    QList<common::Form*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<common::Form*>(top))
            if (form != &w_ && form->isVisible() && !adopted_.contains(form)) shown << form;
    std::sort(shown.begin(), shown.end(),
              [](const common::Form* a, const common::Form* b) { return a->windowTitle() < b->windowTitle(); });
    for (common::Form* form : shown) {
        // Remembered so that a window shown again is not collected twice. Its controls are kept as
        // plain pointers and check() reads the fields even while they are hidden, so an adopted
        // window must live as long as the monkey runs.
        adopted_ << form;
        for (QWidget* c : form->findChildren<QWidget*>()) {
            if (c->objectName().isEmpty() || c->objectName().startsWith(QStringLiteral("qt_"))) continue;
            controls_ << c;
            if (auto* f = qobject_cast<common::TextField*>(c)) {
                fields_ << f;
                words_.insert(f->text());
            }
            if (auto* l = qobject_cast<common::ListBox*>(c)) lists_ << l;
        }
    }
}

void Monkey::addExtremes(const QStringList& inputs, const QStringList& buttons, int weight) {
    // The two lists are captured by value because the event is stored and runs long after this
    // call has returned.
    addEvent(QStringLiteral("extremes"), weight, [this, inputs, buttons](std::mt19937& rng) {
        QStringList said;
        for (const QString& name : inputs) {
            auto* f = w_.findChild<common::TextField*>(name);
            if (!f || !f->isVisible()) continue;
            QTest::mouseClick(f, Qt::LeftButton);
            f->selectAll();
            QTest::keyClick(f, Qt::Key_Delete);
            // Two texts in three are extreme values, so that several fields often hold one at the
            // same moment, which single typing steps seldom achieve.
            const bool extreme = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
            const QString t =
                extreme ? extremeTexts()[std::uniform_int_distribution<qsizetype>(0, extremeTexts().size() - 1)(rng)]
                        : randomText();
            typeInto(f, t);
            typed_[f] = f->text();
            said << name + "=" + t.left(20);
        }
        // At least one button name is needed: an empty list would give the range 0 to -1.
        const QString button = buttons[std::uniform_int_distribution<qsizetype>(0, buttons.size() - 1)(rng)];
        if (auto* b = w_.findChild<QPushButton*>(button)) QTest::mouseClick(b, Qt::LeftButton);
        ++counts_[button];
        return said.join(", ") + ", click " + button;
    });
}

QString Monkey::run(int events) {
    // MONKEY_VERBOSE=1: every event and the fields after it, for replaying a failure.
    const bool verbose = std::getenv("MONKEY_VERBOSE") && *std::getenv("MONKEY_VERBOSE") == '1';
    for (int i = 0; i < events; ++i) {
        typing_ = false;
        longestKeyMs_ = 0;
        QElapsedTimer clock;
        clock.start();
        const QString what = step();
        // The time of the step itself is taken before the clock restarts. The queued events it
        // left behind are timed separately and then added, or for typing compared with the slowest
        // key.
        qint64 ms = clock.elapsed();
        clock.restart();
        QApplication::processEvents();
        // A typed text is timed key by key; any other event as a whole.
        ms = typing_ ? std::max(longestKeyMs_, clock.elapsed()) : ms + clock.elapsed();
        slowestMs_ = std::max(slowestMs_, ms);
        // One pass: a "%1" the monkey typed stays as typed.
        recent_ << QString("#%1 %2 (%3 ms)").arg(QString::number(i), what, QString::number(ms));
        if (verbose) {
            std::cout << recent_.last().toStdString() << "\n   ";
            for (common::TextField* f : fields_)
                std::cout << " " << f->objectName().toStdString() << "=[" << f->text().left(30).toStdString() << "]";
            std::cout << "\n";
        }
        // Trimmed before the check, so a report shows at most 25 events and the last one is the
        // event that caused the fault.
        if (recent_.size() > 25) recent_.removeFirst();
        QString fault = check();
        // A wrong text takes precedence over slowness, and a step of exactly the bound still
        // passes.
        if (fault.isEmpty() && ms > boundMs_)
            fault = QString("the handlers took %1 ms, beyond the bound of %2 ms").arg(ms).arg(boundMs_);
        // The numbers are filled in first and the two free texts together last, so a "%1" typed by
        // the monkey is not taken for a placeholder. The seed fills both places marked %1.
        if (!fault.isEmpty())
            return QString("seed %1 (MONKEY_SEED=%1), event %2 of %3: %4\nlast events:\n  %5")
                .arg(seed_)
                .arg(i)
                .arg(events)
                .arg(fault, recent_.join("\n  "));
    }
    return {};
}

// Counts and timing are printed even after a fault. The monkey must have been told to avoid the
// exit button, since a window that ends during the run is itself reported as a fault.
QString runAndExit(Monkey& m, common::Form& window, const char* exitButton, int events) {
    QString fault = m.run(events);
    std::cout << "  " << events << " events:";
    for (const auto& [kind, n] : m.counts()) std::cout << " " << kind.toStdString() << " " << n;
    std::cout << "; slowest " << m.slowestMs() << " ms\n  distinct texts written by the program:";
    for (const auto& [field, texts] : m.written()) std::cout << " " << field.toStdString() << " " << texts.size();
    std::cout << "\n";
    // MONKEY_SHOT=DIR: the window as the monkey left it, DIR/<class name>.png.
    if (const char* dir = std::getenv("MONKEY_SHOT"); dir && *dir)
        window.grab().save(QString::fromLocal8Bit(dir) + "/" + window.metaObject()->className() + ".png");
    if (!fault.isEmpty()) return fault;
    // Pressed only after a clean run, as the last check: the program must both mark itself as
    // ended and hide its window.
    QTest::mouseClick(window.control<QPushButton>(exitButton), Qt::LeftButton);
    if (!window.ended() || window.isVisible()) return QString("%1 did not end the program").arg(exitButton);
    return {};
}

}  // namespace monkey
