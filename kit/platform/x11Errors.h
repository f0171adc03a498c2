#pragma once
// kit::handleX11Errors, the kit's answer to X protocol errors. Xlib's own handler ends the process
// at the first one, yet an error is no reason to end a player: a request on a window that another
// client has destroyed, or a video mode that a screen change has just made too large, fails and
// the program goes on. Each error becomes one verbose log line naming the error and the request.
// The handler serves every X connection of the process. The window library (GLFW 3.3.8 as Debian
// ships it) sets a handler of its own around some of its requests and puts back the one it found
// afterwards, so this one stays. Needs the window library initialised on X11, and Xlib.

namespace kit {

// Installs the handler; the names of the server's extensions are read here, because the
// handler itself must not send the server requests.
void handleX11Errors();

} // namespace kit
