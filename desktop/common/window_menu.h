// A program window's context menu (pictures, zoom, help, About, quit) and the
// keys of its pictures, installed on the window by the program's shell.
#pragma once

#include <QPoint>

namespace common {

class Form;
class Surface;

// Answers the window's menu requests with execWindowMenu and adds the picture
// keys: Ctrl+Shift+C copies the main drawing (Ctrl+C stays the fields' copy),
// Ctrl+S saves it, Ctrl+P prints the drawing under the pointer, elsewhere the
// whole window.
void installWindowMenu(Form& window);

// The window's context menu at a global position, as the core's menu model
// gives it; its picture entries are for target, or for the window's main
// drawing when target is null. Each entry shows its shortcut; at a zoom the
// menu's text grows with the window.
void execWindowMenu(Form& window, Surface* target, QPoint globalPos);

}  // namespace common
