/*
 * Turns a table of control descriptions into a live fixed-size window and runs that window's start
 * and end. The constructor makes one child widget per table row, then links those that take focus
 * in tab-index order. The first show queues Activate on the event loop. End and closeEvent both
 * set ended_, which cancels an Activate still queued, and ask the event loop to stop. The field
 * and list classes narrow Qt's focus and selection events down to LostFocus and Click.
 */
#include "form.h"

#include "lamp.h"
#include "numbers.h"
#include "palette.h"
#include "surface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace common {

double TextField::Number() const { return num::fieldNumber(text().toStdString()); }

void TextField::Write(const std::string& value) {
    setText(QString::fromStdString(value));
    // setText leaves the cursor at the end, which would scroll a value wider than the field to its
    // tail; position 0 shows its beginning.
    setCursorPosition(0);
}

void TextField::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another program coming to the front or a context menu is no move to another control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    // Qt has already switched the focus widget when this event arrives, so this is the new holder.
    // Focus going to no widget, or to one in another window, gives no LostFocus.
    const QWidget* next = QApplication::focusWidget();
    if (next && next != this && next->window() == window()) emit LostFocus();
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A choice by keyboard or mouse changes the current row: that is a Click.
    // A mouse click on the entry already chosen changes nothing but is a Click too.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedItems().isEmpty()) return;
        // Pressing on a new entry changes the selection while the button is down, and itemClicked
        // follows on release. The flag makes that second signal silent, so press and release give
        // one Click. A keyboard change has no button down and leaves the flag false.
        changedByPress_ = QApplication::mouseButtons() != Qt::NoButton;
        emit Click();
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (changedByPress_) changedByPress_ = false;
        else emit Click();
    });
}

QString ListBox::Text() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

QFont controlFont(unsigned flags) {
    QFont f(QString::fromLatin1(kFontFamily));
    // Sizes are set in pixels, not points, so text keeps its proportion to the pixel-placed
    // controls whatever the screen's DPI. LargeBold alone is enough for both the larger size and
    // the bold weight.
    f.setPixelSize((flags & LargeBold) ? kLargeFontPixels : kFontPixels);
    f.setBold((flags & (Bold | LargeBold)) != 0);
    f.setStyleStrategy(QFont::PreferDefault);
    // Full hinting: crisp small text on whole-pixel advances, which also keeps
    // the widest captions ("Ref. Coeff. Angle") inside their labels.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

namespace {

Qt::Alignment horizontal(unsigned flags) {
    // Centred wins when both flags are set; neither means left.
    if (flags & Centred) return Qt::AlignHCenter;
    if (flags & Right) return Qt::AlignRight;
    return Qt::AlignLeft;
}

void setColors(QWidget* w, QPalette::ColorRole backRole, QRgb back, QRgb fore) {
    QPalette pal = w->palette();
    if (back != kDefaultColor) pal.setColor(backRole, QColor::fromRgb(back));
    // Labels, fields and buttons each take their text colour from a different palette role, so all
    // three are set. kDefaultColor leaves the inherited colours alone.
    if (fore != kDefaultColor) {
        pal.setColor(QPalette::WindowText, QColor::fromRgb(fore));
        pal.setColor(QPalette::Text, QColor::fromRgb(fore));
        pal.setColor(QPalette::ButtonText, QColor::fromRgb(fore));
    }
    w->setPalette(pal);
}

// Decides both the focus policy in buildControl and membership of the tab order in the
// constructor, so the two agree. A negative tab index keeps a control out of both.
bool takesFocus(const ControlSpec& c) {
    return c.tabIndex >= 0 && !(c.flags & Hidden) && c.kind != Kind::Label && c.kind != Kind::Lamp;
}

}  // namespace

QWidget* Form::buildControl(const ControlSpec& c) {
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    QWidget* w = nullptr;
    switch (c.kind) {
    case Kind::Label: {
        auto* label = new QLabel(text, this);
        label->setAlignment(horizontal(c.flags) | Qt::AlignTop);
        label->setWordWrap((c.flags & Wrap) != 0);
        // Without a colour of its own a label stays unfilled and the window's background shows
        // through.
        label->setAutoFillBackground(c.back != kDefaultColor);
        setColors(label, QPalette::Window, c.back, c.fore);
        w = label;
        break;
    }
    case Kind::TextField: {
        auto* field = new TextField(text, this);
        field->setAlignment(horizontal(c.flags) | Qt::AlignVCenter);
        field->setCursorPosition(0);
        setColors(field, QPalette::Base, c.back, c.fore);
        w = field;
        break;
    }
    case Kind::Button: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        setColors(button, QPalette::Button, c.back, c.fore);
        w = button;
        break;
    }
    case Kind::List: {
        auto* list = new ListBox(this);
        setColors(list, QPalette::Base, c.back, c.fore);
        w = list;
        break;
    }
    case Kind::Lamp: {
        auto* lamp = new Lamp(this);
        if (c.back != kDefaultColor) lamp->setFillColor(c.back);
        w = lamp;
        break;
    }
    case Kind::Surface: {
        auto* surface = new Surface(this);
        surface->setFramed((c.flags & Framed) != 0);
        if (c.back != kDefaultColor) surface->setBackColor(c.back);
        if (c.fore != kDefaultColor) surface->ForeColor = c.fore;
        w = surface;
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(c.name));
    w->setFont(controlFont(c.flags));
    w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
    w->setFocusPolicy(takesFocus(c) ? Qt::StrongFocus : Qt::NoFocus);
    if (c.flags & Hidden) w->hide();
    return w;
}

Form::Form(const FormSpec& form, std::span<const ControlSpec> controls, QWidget* parent)
    : QWidget(parent), centred_(form.centred) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(form.caption));
    setFont(controlFont(0));
    QPalette pal = lightPalette();
    pal.setColor(QPalette::Window, QColor::fromRgb(form.back));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(px(form.width), px(form.height));

    std::vector<std::pair<int, QWidget*>> order;
    for (const ControlSpec& c : controls) {
        QWidget* w = buildControl(c);
        if (takesFocus(c)) order.emplace_back(c.tabIndex, w);
    }
    // Compares the tab index only, and stably: indexes 2, 0, 2 become 0, 2, 2 with the two equal
    // ones still in table order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order) tabOrder_.append(entry.second);
    for (qsizetype i = 1; i < tabOrder_.size(); ++i) QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    if (!tabOrder_.isEmpty()) tabOrder_.first()->setFocus(Qt::OtherFocusReason);
    if (centred_) {
        if (const QScreen* s = screen()) {
            const QRect avail = s->availableGeometry();
            // The size is already fixed here, so it can be halved: a 640 x 480 window in an
            // available area of 1920 x 1040 at the origin has its corner moved to (639, 279).
            move(avail.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

void Form::missingControl(const char* name, const char* type) const {
    throw std::logic_error(objectName().toStdString() + " \"" + windowTitle().toStdString() + "\" has no " +
                           type + " named \"" + name + "\"");
}

void Form::describe(std::span<const AccessibleText> texts) {
    for (const AccessibleText& t : texts) {
        QWidget* w = control<QWidget>(t.control);
        if (!w) continue;
        // Captions keep their layout blanks; a spoken name does not need them.
        w->setAccessibleName(QString::fromUtf8(t.name).simplified());
        if (t.description) w->setAccessibleDescription(QString::fromUtf8(t.description));
    }
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (activated_) return;
    // A window can be shown more than once; this flag, set before Activate is queued, keeps the
    // initial focus and Activate to the first time.
    activated_ = true;
    if (!tabOrder_.isEmpty()) tabOrder_.first()->setFocus(Qt::OtherFocusReason);
    // The window's Activate runs once it is on the screen.
    QTimer::singleShot(0, this, [this] { if (!ended_) Activate(); });
}

void Form::End() {
    // Set before close() so that an Activate still waiting in the event loop finds it and does
    // nothing.
    ended_ = true;
    close();
    QCoreApplication::exit(0);
}

// Closing by the user, the menu's Quit entry and End all pass through here. Asking for the exit
// explicitly ends the event loop even while another window, such as help, is open.
void Form::closeEvent(QCloseEvent* e) {
    ended_ = true;
    e->accept();
    QCoreApplication::exit(0);
}

void Form::setZoom(int percent) { zoom_ = percent; }

}  // namespace common
