// A window's user input held back while a long handler lets the event loop
// run, and handed to the window afterwards as if it had just arrived.
//
// Which input waits, its order and what becomes of a closed window's input
// are the mid-end's (midend/input_hold.h); this is the toolkit's side of it.
// Letting every event through and holding this window's mouse, key, wheel,
// context-menu and input-method events keeps the window answering: the
// desktop's close request (which the toolkit's own "no user input" flag would
// hold back with the clicks) goes through at once, while the clicks and keys
// wait. Touch and pen events pass: the window's widgets take none, and the
// toolkit turns each into mouse events, which are held.
//
// Input that comes from the window system is held where it reaches the
// window's native window, before the toolkit picks the widget under the mouse
// or moves the focus; given back there, the toolkit routes it then as it
// would have routed it on arrival: a press on a button's place presses that
// button, and a field that loses the focus to it runs its LostFocus first.
// Input sent straight to a widget goes back to that widget; text from an input
// method goes to the widget that has the focus when it comes back. A key that is
// one of the window's shortcuts is matched on arrival, with the keyboard's own
// codes of it (Ctrl and + is Ctrl+Shift+=), and its shortcut runs in the key's
// place when the input comes back.
#pragma once

#include <QWidget>

namespace common {

class InputHold {
public:
    // Holds the user input of the window of w from now on.
    explicit InputHold(QWidget* w);
    // Ends the hold. The outermost hold then hands the held input back, in the
    // order it came, unless the window was closed meanwhile (then it is
    // dropped). A handler run by that input may hold input again: what arrives
    // meanwhile joins the end of the same queue, so the order stays.
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Number of input events held now, for tests.
    static int heldCount();

private:
    const QWidget* window_;  // only compared at the end: it may be gone by then
};

}  // namespace common
