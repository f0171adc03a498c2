#pragma once
// kit::askForFullScreenState, a request to the window manager (EWMH's _NET_WM_STATE), for a
// window that covers the whole screen with no monitor under it: the window library asks the
// manager for full screen only for a window on a monitor. Does nothing without a window manager.
// Needs the window library (GLFW) initialised on X11, and Xlib.

struct GLFWwindow;

namespace kit {

// Asks the window manager, if there is one, to show the window full screen over the whole
// screen, or no longer.
void askForFullScreenState(GLFWwindow* window, bool fullScreen);

} // namespace kit
