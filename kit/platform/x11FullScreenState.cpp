#include "x11FullScreenState.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace kit {

void askForFullScreenState(GLFWwindow* window, bool fullScreen) {
	Display* display = glfwGetX11Display();
	if (!display || !window) {
		return;
	}
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = glfwGetX11Window(window);
	event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = fullScreen ? 1 : 0; // add or remove
	event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
	event.xclient.data.l[3] = 1; // from an application
	XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
	XFlush(display);
}

} // namespace kit
