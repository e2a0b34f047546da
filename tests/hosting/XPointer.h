// The X display as the editor tests drive it: Xlib set up for threads and for harmless errors, and a
// pointer of the test's own that the X server moves and presses as a user's.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace birdstest
{
// Xlib must be told about threads before anything opens a display, and a harmless error (a window
// gone a moment early) must not end the process, which is Xlib's default.
inline int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

inline const bool xReady = [] {
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    return true;
}();

// Where the tests put the host's window, so that a point of the editor is a point of the screen.
inline const juce::Point<int> windowOrigin { 40, 30 };

// Pointer presses and keys as the X server delivers them, from a connection of the test's own.
struct Pointer
{
    Display* display = XOpenDisplay (nullptr);
    ~Pointer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    void moveTo (juce::Point<int> p)
    {
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        XFlush (display);
    }
    void button (bool down) { button (1, down); }
    void button (int number, bool down)
    {
        XTestFakeButtonEvent (display, (unsigned) number, down ? True : False, CurrentTime);
        XFlush (display);
    }
    void key (KeySym symbol, bool down)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), down ? True : False, CurrentTime);
        XFlush (display);
    }
    void tap (KeySym symbol)
    {
        key (symbol, true);
        key (symbol, false);
    }
    // The innermost window the server shows at `p`.
    Window windowAt (juce::Point<int> p) const
    {
        const auto root = DefaultRootWindow (display);
        Window inner = root, child = None;
        int x = 0, y = 0;
        while (XTranslateCoordinates (display, root, inner, p.x, p.y, &x, &y, &child) && child != None)
            inner = child;
        return inner;
    }
};
} // namespace birdstest
