// wm_close WINDOW_ID: asks a top-level window to close the way a window manager
// does, with a WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW. The window
// is not destroyed: the program gets its close request and decides itself.
// WINDOW_ID is decimal (as xdotool prints it) or 0x-hexadecimal.
// Exit status: 0 sent, 1 usage or no display, 2 the window does not take the
// close request (no WM_DELETE_WINDOW among its WM_PROTOCOLS) or does not exist.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool badWindow = false;

int onError(Display*, XErrorEvent* event) {
    if (event->error_code == BadWindow) badWindow = true;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_close WINDOW_ID\n");
        return 1;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "wm_close: not a window id: %s\n", argv[1]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wm_close: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(onError);
    const Window window = static_cast<Window>(id);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    Atom* list = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(display, window, &list, &count)) {
        for (int i = 0; i < count; ++i) takesDelete = takesDelete || list[i] == deleteWindow;
        XFree(list);
    }
    XSync(display, False);
    if (badWindow || !takesDelete) {
        std::fprintf(stderr, "wm_close: window %s %s\n", argv[1],
                     badWindow ? "does not exist" : "does not take WM_DELETE_WINDOW");
        XCloseDisplay(display);
        return 2;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    const int status = badWindow ? 2 : 0;
    XCloseDisplay(display);
    return status;
}
