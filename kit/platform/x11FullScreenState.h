#pragma once
// kit::askForFullScreenState, a request to the window manager (EWMH's _NET_WM_STATE), for a
// window that covers the whole screen with no monitor under it: the window library asks the
// manager for full screen only for a window on a monitor. Does nothing without a window manager.
// kit::windowManagerHandlesFullScreen tells whether a running window manager says it honours
// that request. Both need the window library (GLFW) initialised on X11, and Xlib.

struct GLFWwindow;

namespace kit {

// Asks the window manager, if there is one, to show the window full screen over the whole
// screen, or no longer.
void askForFullScreenState(GLFWwindow* window, bool fullScreen);

// True when a window manager runs and lists full screen among the states it supports. Its check
// window must still exist: a window manager that has ended leaves its root property behind.
bool windowManagerHandlesFullScreen();

} // namespace kit
