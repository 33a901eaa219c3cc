// Windows built from a control table (controls.h): every control's kind,
// name, caption, place and size in twips, tab index, colors and flags is plain
// data, turned into widgets by one loop and bound to the window's form model:
// what the user types, chooses, clicks and focuses is told to the core's
// events (midend/events.h), which decide what runs and in which order, and
// every change the program's logic makes in the model shows at once.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>

#include "midend/controls.h"
#include "field_notes.h"
#include "midend/form_model.h"
#include "midend/menu.h"
#include "midend/events.h"
#include "zoom.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace common {

class Surface;

// A text field whose LostFocus runs when the focus moves to another control of
// the window (before that control's Click), not when the window is deactivated
// or a menu opens.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // The text read as a field number.
    double Number() const;
    // Shows a text the program writes (a field text or one of its words) from its start.
    void Write(const std::string& text);
signals:
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// A list whose Click runs once per choice, by mouse or keyboard; Text() is the
// selected entry's text, "" when none is selected.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    QString Text() const;
    // The window's zoom in percent: the scroll bars grow with it.
    void setZoom(int percent);
signals:
    void Click();

private:
    bool changedByPress_ = false;
};

// What a screen reader says for a control (the core's table rows).
using AccessibleText = AccessibleRow;

class Form : public QWidget {
    Q_OBJECT
public:
    Form(const WindowRow& form, std::span<const ControlRow> controls, QWidget* parent = nullptr);
    ~Form() override;

    // The controls' texts, states, focus, list entries and lamp colors.
    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }
    // The widget of a control of the table.
    QWidget* widget(ControlId id) const { return placed_[static_cast<size_t>(id.index)].widget; }
    // The same, of that type: a control of another kind throws std::logic_error naming it.
    template <class T>
    T& widget(ControlId id) const {
        if (T* w = qobject_cast<T*>(widget(id))) return *w;
        missingControl(placed_[static_cast<size_t>(id.index)].row.name, T::staticMetaObject.className());
    }
    // Runs a handler on a button's Click, a list's Click or a field's LostFocus.
    void onClick(ControlId id, std::function<void()> handler);
    void onLostFocus(ControlId id, std::function<void()> handler);
    // Runs each handler of a program's table on its control's event.
    template <class Logic, size_t N>
    void bindHandlers(Logic& logic, const HandlerRow<Logic> (&rows)[N]) {
        for (const HandlerRow<Logic>& row : rows) checkKind(row.control, row.event);
        events_.bindHandlers(logic, rows);
    }
    // A dialog's keys: Return presses ok after the field with the focus has
    // done its LostFocus check, Escape presses cancel.
    void setDialogKeys(ControlId ok, ControlId cancel) { events_.setDialogKeys(ok, cancel); }

    // The control of that objectName, of that type; null when there is none.
    template <class T>
    T* control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    // The control of that objectName and type, resolved once when a window is
    // built: a missing or misspelt name throws std::logic_error naming it.
    template <class T>
    T* require(const char* name) const {
        if (T* c = control<T>(name)) return c;
        missingControl(name, T::staticMetaObject.className());
    }

    // Closes the window and ends the program at once.
    void End();
    // True once End ran or the window was closed: long handlers stop then.
    bool ended() const { return ended_; }
    // Gives the controls their accessible names and descriptions.
    void describe(std::span<const AccessibleText> texts);
    // The zoom in percent, between the first and the last of kZoomSteps:
    // places, sizes and fonts of every control come from the table times the
    // zoom, and the surfaces are drawn again at the new scale. Fields keep
    // their texts, cursors and selections, and the focus stays where it is.
    // The zoom is at most the largest step at which the window with its
    // frame fits the available area of its screen, and a window that grows
    // is moved back onto that area.
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // One zoom step larger or smaller; back to 100 %.
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The largest zoom step at which the whole window fits the available area
    // of its screen.
    int fittingZoom() const;
    // The window's client size in twips at 100 %, from its table.
    QSize tableSize() const { return {form_.width, form_.height}; }
    // The focusable controls in tab order.
    QList<QWidget*> tabOrder() const { return tabOrder_; }
    // The program's own entries of the window's menu, shown below its picture
    // entries as they stand when the menu opens; none unless the program has some.
    virtual std::vector<MenuItem> menuItems() const { return {}; }
    // Runs the entry of that action.
    virtual void menuChosen(int action) { (void)action; }

signals:
    // The zoom changed to percent (not sent when it stayed).
    void zoomChanged(int percent);
    // The window's context menu is asked for at a global position, over the
    // drawing target (null elsewhere); the program's shell answers it
    // (installWindowMenu).
    void menuRequested(common::Surface* target, QPoint globalPos);

protected:
    // Runs once, when the window has first been shown.
    virtual void Activate() {}
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    // Asks for the window's menu (menuRequested), over a drawing for that drawing.
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Return, Enter and Escape go to the window's dialog keys, if it has them.
    void keyPressEvent(QKeyEvent* e) override;
    // Tab and Shift+Tab move the focus where the core's tab order says.
    bool focusNextPrevChild(bool next) override;

private:
    [[noreturn]] void missingControl(const char* name, const char* type) const;
    // A control of the kind that has that event (a button or list, a text field).
    void checkKind(ControlId id, Event event) const;
    // The control of a widget; none for a widget that is no control of the table.
    ControlId idOf(const QWidget* w) const;
    QWidget* buildControl(const ControlRow& c);
    // The widgets follow the model, the model the user.
    void bindModel();
    void showChange(ControlId id, FormModel::Change change);
    void takeSelection(ControlId id);  // a list's selection as the user left it
    void placeControls();
    struct Placed;
    // A control's font at the window's zoom; a caption's made to fit its box.
    QFont fittedFont(const Placed& p) const;
    void center();
    void keepOnScreen(QSize frame);
    // The zoom limited to the screen; announced as zoomChanged or not.
    void applyZoom(int percent, bool announce);
    // The zoom and the place checked again once the desktop's frame is known.
    void refitToScreen();
    void addShortcuts();
    struct Placed {
        ControlRow row;
        QWidget* widget;
    };
    WindowRow form_;              // the window's own row: caption, color, size in twips
    std::vector<Placed> placed_;  // every control with its table row, in the table's order
    FormModel model_;
    FormEvents events_;      // what the user's clicks, moves and keys run, over model_
    FieldNotes notes_;       // the notes beside the number fields
    bool fromUser_ = false;  // the model is being told what the widgets show
    bool showing_ = false;   // a widget is being shown what the model holds
    QList<QWidget*> tabOrder_;
    bool activated_ = false;
    bool ended_ = false;
    int zoom_ = 100;
    QSize knownFrame_;  // the desktop's frame last checked against the screen, pixels
};

// The font of a control with these flags, at a zoom in percent.
QFont controlFont(unsigned flags, int zoomPercent = 100);

}  // namespace common
