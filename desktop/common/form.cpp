#include "form.h"

#include "lamp.h"
#include "numbers/numbers.h"
#include "palette.h"
#include "surface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace common {

double TextField::Number() const { return num::fieldNumber(text().toStdString()); }

void TextField::Write(const std::string& value) {
    setText(QString::fromStdString(value));
    setCursorPosition(0);
}

void TextField::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another program coming to the front or a context menu is no move to another control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    const QWidget* next = QApplication::focusWidget();
    if (next && next != this && next->window() == window()) emit LostFocus();
    // A number longer than the field shows from its first character once the
    // field is left, as a readout the program writes does, not the tail the
    // typing scrolled to (10.497 read as "0.497").
    setCursorPosition(0);
}

namespace {

// A scroll bar whose width (or height, lying) is the style's times a zoom.
class ZoomedScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    void setZoom(int percent) {
        if (percent == zoom_) return;
        zoom_ = percent;
        updateGeometry();
    }
    QSize sizeHint() const override {
        QSize s = QScrollBar::sizeHint();
        if (zoom_ == 100) return s;
        int& extent = orientation() == Qt::Vertical ? s.rwidth() : s.rheight();
        extent = zoomedPixels(extent * kTwipsPerPixel, zoom_);
        return s;
    }

private:
    int zoom_ = 100;
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setVerticalScrollBar(new ZoomedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ZoomedScrollBar(Qt::Horizontal, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A choice by keyboard or mouse changes the current row: that is a Click.
    // A mouse click on the entry already chosen changes nothing but is a Click too.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedItems().isEmpty()) return;
        changedByPress_ = QApplication::mouseButtons() != Qt::NoButton;
        emit Click();
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (changedByPress_) changedByPress_ = false;
        else emit Click();
    });
}

void ListBox::setZoom(int percent) {
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        if (auto* zoomed = dynamic_cast<ZoomedScrollBar*>(bar)) zoomed->setZoom(percent);
}

QString ListBox::Text() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

QFont controlFont(unsigned flags, int zoomPercent) {
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPixelSize(controlFontPixels(flags, zoomPercent));
    f.setBold((flags & (Bold | LargeBold)) != 0);
    f.setStyleStrategy(QFont::PreferDefault);
    // Full hinting: crisp small text on whole-pixel advances, which also keeps
    // the widest captions ("Ref. Coeff. Angle") inside their labels.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

namespace {

Qt::Alignment horizontal(unsigned flags) {
    if (flags & Centered) return Qt::AlignHCenter;
    if (flags & Right) return Qt::AlignRight;
    return Qt::AlignLeft;
}

void setColors(QWidget* w, QPalette::ColorRole backRole, Rgb back, Rgb fore) {
    QPalette pal = w->palette();
    if (back != kDefaultColor) pal.setColor(backRole, QColor::fromRgb(back));
    if (fore != kDefaultColor) {
        pal.setColor(QPalette::WindowText, QColor::fromRgb(fore));
        pal.setColor(QPalette::Text, QColor::fromRgb(fore));
        pal.setColor(QPalette::ButtonText, QColor::fromRgb(fore));
    }
    w->setPalette(pal);
}

// True when a caption in that font and horizontal alignment shows all of its
// text inside a box of that size: on one line, the ink of its glyphs within
// the box where the alignment puts them; wrapping, its lines as the label
// lays them out within the box.
bool captionFits(const QFont& font, const QString& text, QSize box, Qt::Alignment align, bool wrap) {
    const QFontMetrics fm(font);
    if (wrap) {
        const QRect laid =
            fm.boundingRect(QRect(QPoint(), box), Qt::TextWordWrap | (align & Qt::AlignHorizontal_Mask), text);
        return QRect(QPoint(), box).contains(laid);
    }
    const QRect ink = fm.tightBoundingRect(text);
    const int advance = fm.horizontalAdvance(text);
    const int x = (align & Qt::AlignRight)     ? box.width() - advance
                  : (align & Qt::AlignHCenter) ? (box.width() - advance) / 2
                                               : 0;
    return x + ink.left() >= 0 && x + ink.right() < box.width() && fm.ascent() + ink.bottom() < box.height();
}

// The box a caption is drawn in: a label's contents, a button's face inside
// its frame and margins.
QSize captionBox(QWidget* w) {
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
    }
    return w->contentsRect().size();
}

}  // namespace

QWidget* Form::buildControl(const ControlRow& c) {
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    QWidget* w = nullptr;
    switch (c.kind) {
        case Kind::Label: {
            auto* label = new QLabel(text, this);
            label->setAlignment(horizontal(c.flags) | Qt::AlignTop);
            label->setWordWrap((c.flags & Wrap) != 0);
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
    w->setFocusPolicy(takesFocus(c) ? Qt::StrongFocus : Qt::NoFocus);
    if (c.flags & Hidden) w->hide();
    return w;
}

Form::Form(const WindowRow& form, std::span<const ControlRow> controls, QWidget* parent)
    : QWidget(parent), form_(form), model_(controls), events_(controls, model_), notes_(this, form, controls) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(form.caption));
    QPalette pal = lightPalette();
    pal.setColor(QPalette::Window, QColor::fromRgb(form.back));
    setPalette(pal);
    setAutoFillBackground(true);

    for (const ControlRow& c : controls) placed_.push_back({c, buildControl(c)});
    placeControls();
    for (int index : events_.tabOrder()) tabOrder_.append(placed_[static_cast<size_t>(index)].widget);
    for (qsizetype i = 1; i < tabOrder_.size(); ++i) QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    // The focus starts on the first control of the tab order; the window takes
    // it there when it is first shown and activated.
    if (!tabOrder_.isEmpty()) tabOrder_.first()->setFocus(Qt::OtherFocusReason);
    if (form_.centered) center();
    addShortcuts();
    bindModel();
    events_.onNote([this](ControlId id) { notes_.show(id, events_.note(id), controlFont(0), controlFont(0, zoom_)); });
}

Form::~Form() {
    // The widgets go after the form's own members: nothing they or the
    // application say while they go (a focus change, a selection emptied)
    // may reach the model or the table any more.
    disconnect(qApp, nullptr, this, nullptr);
    for (const Placed& p : placed_) disconnect(p.widget, nullptr, this, nullptr);
    model_.setListener({});
}

void Form::bindModel() {
    for (size_t i = 0; i < placed_.size(); ++i) {
        const ControlId id{static_cast<int>(i)};
        QWidget* w = placed_[i].widget;
        if (auto* field = qobject_cast<TextField*>(w)) {
            // Every edit, typed or pasted, is in the model before any handler reads it.
            // Qt gives a disabled or hidden field no typing, so the model
            // follows the field's text whatever set it: the two never disagree.
            connect(field, &QLineEdit::textChanged, this, [this, id](const QString& text) {
                if (showing_) return;  // the model's own text coming back
                fromUser_ = true;
                model_.setText(id, text.toStdString());
                fromUser_ = false;
            });
            // A real move to another control of the window: the field's LostFocus.
            connect(field, &TextField::LostFocus, this,
                    [this, id] { events_.focusMoved(id, idOf(QApplication::focusWidget())); });
        } else if (auto* list = qobject_cast<ListBox*>(w)) {
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { takeSelection(id); });
            // The list says Click as its selection changes, before the model hears of the change.
            connect(list, &ListBox::Click, this, [this, id] {
                takeSelection(id);
                events_.click(id);
            });
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            connect(button, &QPushButton::clicked, this, [this, id] { events_.click(id); });
        }
    }
    model_.setFocus(events_.firstFocus());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (size_t i = 0; i < placed_.size(); ++i)
            if (placed_[i].widget == now) {
                fromUser_ = true;
                model_.setFocus(ControlId{static_cast<int>(i)});
                fromUser_ = false;
            }
    });
    model_.setListener([this](ControlId id, FormModel::Change change) {
        if (!fromUser_ && !events_.reporting()) showChange(id, change);
    });
}

ControlId Form::idOf(const QWidget* w) const {
    for (size_t i = 0; i < placed_.size(); ++i)
        if (placed_[i].widget == w) return ControlId{static_cast<int>(i)};
    return {};
}

void Form::takeSelection(ControlId id) {
    const auto& list = widget<ListBox>(id);
    const QList<QListWidgetItem*> chosen = list.selectedItems();
    // As a field's text: the model holds the selection the list shows.
    fromUser_ = true;
    model_.select(id, chosen.isEmpty() ? -1 : list.row(chosen.first()));
    fromUser_ = false;
}

void Form::showChange(ControlId id, FormModel::Change change) {
    QWidget* w = widget(id);
    using Change = FormModel::Change;
    switch (change) {
        case Change::Text:
            if (auto* field = qobject_cast<TextField*>(w)) {
                // The field's own textChanged would tell the model what it already holds.
                showing_ = true;
                field->Write(model_.text(id));
                showing_ = false;
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                label->setText(QString::fromStdString(model_.text(id)));
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                button->setText(QString::fromStdString(model_.text(id)));
            }
            break;
        case Change::Enabled:
            w->setEnabled(model_.enabled(id));
            break;
        case Change::Visible:
            w->setVisible(model_.visible(id));
            break;
        case Change::Focus:
            if (w && QApplication::focusWidget() != w) w->setFocus(Qt::OtherFocusReason);
            break;
        case Change::Entries:
            if (auto* list = qobject_cast<ListBox*>(w)) {
                const QSignalBlocker quiet(list);
                list->clear();
                for (const std::string& entry : model_.entries(id)) list->addItem(QString::fromStdString(entry));
            }
            break;
        case Change::Selection:
            if (auto* list = qobject_cast<ListBox*>(w)) {
                // Chosen by the program, not by the user: no Click.
                const QSignalBlocker quiet(list);
                const int row = model_.selected(id);
                list->clearSelection();
                if (row >= 0) list->item(row)->setSelected(true);
            }
            break;
        case Change::Fill:
            if (auto* lamp = qobject_cast<Lamp*>(w)) lamp->setFillColor(model_.fill(id));
            break;
    }
}

void Form::checkKind(ControlId id, Event event) const {
    QWidget* w = widget(id);
    const char* name = placed_[static_cast<size_t>(id.index)].row.name;
    if (event == Event::Click && !qobject_cast<QPushButton*>(w) && !qobject_cast<ListBox*>(w))
        missingControl(name, "button or list");
    if (event == Event::LostFocus && !qobject_cast<TextField*>(w)) missingControl(name, "TextField");
}

void Form::onClick(ControlId id, std::function<void()> handler) {
    checkKind(id, Event::Click);
    events_.onClick(id, std::move(handler));
}

void Form::onLostFocus(ControlId id, std::function<void()> handler) {
    checkKind(id, Event::LostFocus);
    events_.onLostFocus(id, std::move(handler));
}

void Form::placeControls() {
    setFont(controlFont(0, zoom_));
    for (const Placed& p : placed_) {
        const ControlRow& c = p.row;
        auto* surface = qobject_cast<Surface*>(p.widget);
        // A surface's Print scales its text with the surface's own zoom.
        p.widget->setGeometry(zoomedRect(c.left, c.top, c.width, c.height, zoom_));
        p.widget->setFont(surface ? controlFont(c.flags) : fittedFont(p));
        if (surface) {
            if (surface->zoom() != zoom_ / 100.0) surface->setZoom(zoom_ / 100.0);
        } else if (auto* l = qobject_cast<Lamp*>(p.widget)) {
            l->setZoom(zoom_ / 100.0);
        } else if (auto* list = qobject_cast<ListBox*>(p.widget)) {
            list->setZoom(zoom_);
        }
    }
    notes_.place(zoom_, controlFont(0, zoom_));
    setFixedSize(zoomedPixels(form_.width, zoom_), zoomedPixels(form_.height, zoom_));
}

QFont Form::fittedFont(const Placed& p) const {
    QFont font = controlFont(p.row.flags, zoom_);
    // At 100 % the table's font as it has always been. Zoomed, hinting makes
    // small text relatively narrower than large text, so a caption that just
    // fits its box at 100 % can be a few pixels too wide at the zoomed size:
    // it takes the largest whole pixel size that fits, down to the 100 % one.
    if (zoom_ == 100 || !(p.widget->inherits("QLabel") || p.widget->inherits("QPushButton"))) return font;
    const auto* label = qobject_cast<const QLabel*>(p.widget);
    const QString text = label ? label->text() : static_cast<const QPushButton*>(p.widget)->text();
    const bool wrap = label && label->wordWrap();
    const Qt::Alignment align = label ? label->alignment() : Qt::AlignHCenter;
    const QSize box = captionBox(p.widget);
    const int least = controlFont(p.row.flags).pixelSize();
    while (font.pixelSize() > least && !captionFits(font, text, box, align, wrap))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void Form::center() {
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

void Form::addShortcuts() {
    auto add = [this](QList<QKeySequence> keys, auto slot) {
        auto* a = new QAction(this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    // Ctrl and + is Ctrl+Shift+= on most keyboards, and the platform offers it
    // as Ctrl++ as well; Ctrl+= is the same key without Shift. The keypad's
    // keys match too. (Two sequences matching one key press would make it
    // ambiguous, so each press has one.)
    add({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &Form::zoomIn);
    add({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &Form::zoomOut);
    add({QKeySequence(Qt::CTRL | Qt::Key_0)}, &Form::resetZoom);
}

void Form::missingControl(const char* name, const char* type) const {
    throw std::logic_error(objectName().toStdString() + " \"" + windowTitle().toStdString() + "\" has no " + type +
                           " named \"" + name + "\"");
}

void Form::describe(std::span<const AccessibleText> texts) {
    for (const AccessibleText& t : texts) {
        QWidget* w = require<QWidget>(t.control);
        // Captions keep their layout blanks; a spoken name does not need them.
        w->setAccessibleName(QString::fromUtf8(t.name).simplified());
        if (t.description) w->setAccessibleDescription(QString::fromUtf8(t.description));
    }
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (activated_) return;
    activated_ = true;
    // The window's Activate runs once it is on the screen.
    QTimer::singleShot(0, this, [this] {
        refitToScreen();
        if (!ended_) Activate();
    });
}

// Closing the window by End and by the desktop go the same way: closeEvent
// marks the window ended and ends the program.
void Form::End() { close(); }

void Form::closeEvent(QCloseEvent* e) {
    ended_ = true;
    e->accept();
    QCoreApplication::exit(0);
}

void Form::setZoom(int percent) { applyZoom(percent, true); }

void Form::applyZoom(int percent, bool announce) {
    // No larger than the window with its frame fits on its screen.
    percent = std::min(boundedZoom(percent), fittingZoom());
    if (percent == zoom_) return;
    // The window frame the desktop adds, measured before the window changes size.
    const QSize frame = frameGeometry().size() - size();
    zoom_ = percent;
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    placeControls();
    setUpdatesEnabled(updates);
    if (isVisible()) keepOnScreen(frame);
    else if (form_.centered && !activated_) center();
    if (announce) emit zoomChanged(zoom_);
}

void Form::refitToScreen() {
    // A desktop adds its frame once the window is on the screen, or changes
    // it later: the zoom and the place are checked again with that frame. A
    // zoom made smaller here is the screen's limit, not the user's choice,
    // and is not announced.
    const QSize frame = frameGeometry().size() - size();
    if (frame == knownFrame_) return;
    knownFrame_ = frame;
    if (zoom_ > fittingZoom()) applyZoom(fittingZoom(), false);
    keepOnScreen(frame);
}

void Form::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (isVisible()) refitToScreen();
}

void Form::zoomIn() { setZoom(nextZoomStep(zoom_, +1)); }
void Form::zoomOut() { setZoom(nextZoomStep(zoom_, -1)); }
void Form::resetZoom() { setZoom(100); }

int Form::fittingZoom() const {
    const QScreen* s = screen();
    if (!s) return 100;
    return common::fittingZoom(form_.width, form_.height, frameGeometry().size() - size(),
                               s->availableGeometry().size());
}

void Form::keepOnScreen(QSize frame) {
    const QScreen* s = screen();
    if (!s) return;
    const QPoint corner = placedOnScreen(QRect(frameGeometry().topLeft(), size() + frame), s->availableGeometry());
    if (corner != frameGeometry().topLeft()) move(corner);
}

void Form::keyPressEvent(QKeyEvent* e) {
    // The fields pass these keys on to their window.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if ((enter && events_.key(FormEvents::Key::Return)) ||
            (e->key() == Qt::Key_Escape && events_.key(FormEvents::Key::Escape)))
            return;
    }
    QWidget::keyPressEvent(e);
}

bool Form::focusNextPrevChild(bool next) {
    const ControlId to = events_.nextFocus(idOf(QApplication::focusWidget()), !next);
    if (to.index < 0) return QWidget::focusNextPrevChild(next);
    widget(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Form::contextMenuEvent(QContextMenuEvent* e) {
    Surface* target = nullptr;
    for (QWidget* w = childAt(e->pos()); w && w != this && !target; w = w->parentWidget())
        target = qobject_cast<Surface*>(w);
    emit menuRequested(target, e->globalPos());
    e->accept();
}

}  // namespace common
