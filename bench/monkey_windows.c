/* Lists the windows a program has on the screen, bottom to top, in one pass over the top-level
 * windows (asking the X server for every window of the tree, as a general search does, takes
 * a good part of a second per event on a busy machine).
 *
 *   monkey_windows PID     one line per viewable window: "ID X Y WIDTH HEIGHT TITLE"
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The property as bytes (8-bit formats) or as one 32-bit value; NULL when missing. */
static unsigned char* property(Display* display, Window window, Atom name, Atom type,
                               unsigned long* length) {
    Atom actual;
    int format;
    unsigned long after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actual, &format, length,
                           &after, &data) != Success ||
        actual == None) {
        if (data) XFree(data);
        return NULL;
    }
    return data;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: monkey_windows PID\n");
        return 2;
    }
    unsigned long pid = strtoul(argv[1], NULL, 10);
    Display* display = XOpenDisplay(NULL);
    if (!display) return 2;
    XSetErrorHandler(ignore_errors);
    Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom name_atom = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display), parent, *children = NULL;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 2;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        unsigned long length = 0;
        unsigned char* owner = property(display, children[i], pid_atom, XA_CARDINAL, &length);
        int ours = owner && length == 1 && *(unsigned long*)owner == pid;
        if (owner) XFree(owner);
        if (!ours) continue;
        unsigned char* title = property(display, children[i], name_atom, utf8, &length);
        if (!title) title = property(display, children[i], XA_WM_NAME, XA_STRING, &length);
        printf("%lu %d %d %d %d %s\n", (unsigned long)children[i], attributes.x, attributes.y,
               attributes.width, attributes.height, title ? (char*)title : "");
        if (title) XFree(title);
    }
    if (children) XFree(children);
    XCloseDisplay(display);
    return 0;
}
