// net_wm_ping WINDOW_ID [TIMEOUT_MS]: asks a top-level window whether its
// program is alive, as a window manager does (a _NET_WM_PING ClientMessage),
// and waits for the answer the program sends back to the root window.
// Prints the time to the answer in milliseconds.
// Exit status: 0 answered, 1 usage or no display, 2 no answer within the time
// (default 1000 ms). Meant for an X server without a window manager.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: net_wm_ping WINDOW_ID [TIMEOUT_MS]\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long timeoutMs = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "net_wm_ping: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // The answer comes as a ClientMessage sent to the root window with the
    // substructure masks; the X server hands such an event to the client that
    // redirects the root's substructure, the window manager's place, which is
    // free on a server without one (as the checks' own Xvfb).
    XSelectInput(display, root, SubstructureNotifyMask | SubstructureRedirectMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const long stamp = 4242;  // a time stamp of our own, to know our answer

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    const auto start = std::chrono::steady_clock::now();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.window == root &&
                reply.xclient.message_type == protocols && reply.xclient.data.l[0] == static_cast<long>(ping) &&
                reply.xclient.data.l[1] == stamp) {
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                std::printf("%lld\n", static_cast<long long>(ms.count()));
                XCloseDisplay(display);
                return 0;
            }
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (waited >= timeoutMs) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        const long left = timeoutMs - waited;
        timeval tv{left / 1000, static_cast<suseconds_t>(left % 1000 * 1000)};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
    std::fprintf(stderr, "net_wm_ping: no answer within %ld ms\n", timeoutMs);
    XCloseDisplay(display);
    return 2;
}
