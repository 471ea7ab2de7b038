/* Asks a window whether its program still handles events: sends it the window manager's ping
 * and waits for the answer, which a program only gives from its event loop.
 *
 *   monkey_ping WINDOW_ID TIMEOUT_MS     exit 0: answered, 1: no answer in time, 2: usage/X error
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: monkey_ping WINDOW_ID TIMEOUT_MS\n");
        return 2;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    long timeout = strtol(argv[2], NULL, 10);
    Display* display = XOpenDisplay(NULL);
    if (!display) return 2;
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(display);
    /* The answer goes to the root window for a window manager: while waiting, this probe is one
     * (there is none on the virtual display), and grants every map and move it is asked for. */
    XSelectInput(display, root, SubstructureNotifyMask | SubstructureRedirectMask);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    unsigned long stamp = (unsigned long)now_ms() & 0x7fffffffUL;
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)ping;
    event.xclient.data.l[1] = (long)stamp;
    event.xclient.data.l[2] = (long)window;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    long deadline = now_ms() + timeout;
    for (;;) {
        while (XPending(display)) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == MapRequest) XMapWindow(display, reply.xmaprequest.window);
            if (reply.type == ConfigureRequest) {
                XConfigureRequestEvent* request = &reply.xconfigurerequest;
                XWindowChanges changes = {request->x,
                                          request->y,
                                          request->width,
                                          request->height,
                                          request->border_width,
                                          request->above,
                                          request->detail};
                XConfigureWindow(display, request->window, (unsigned)request->value_mask, &changes);
            }
            if (reply.type == CirculateRequest)
                XCirculateSubwindows(
                    display, reply.xcirculaterequest.parent,
                    reply.xcirculaterequest.place == PlaceOnTop ? RaiseLowest : LowerHighest);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                (Atom)reply.xclient.data.l[0] == ping &&
                (unsigned long)reply.xclient.data.l[1] == stamp) {
                XCloseDisplay(display);
                return 0;
            }
        }
        long left = deadline - now_ms();
        if (left <= 0) break;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)left);
    }
    XCloseDisplay(display);
    return 1;
}
