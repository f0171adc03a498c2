#include "x11FullScreenState.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>

#include <vector>

namespace kit {

namespace {

// The values of a window's property of the given type; empty when it has none.
std::vector<unsigned long> windowProperty(Display* display, Window window, const char* name, Atom type) {
	Atom actualType = None;
	int actualFormat = 0;
	unsigned long count = 0;
	unsigned long bytesAfter = 0;
	unsigned char* data = nullptr;
	std::vector<unsigned long> values;
	const Atom property = XInternAtom(display, name, False);
	if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &actualFormat, &count,
			&bytesAfter, &data) == Success &&
		actualType == type && actualFormat == 32) {
		// Format 32 comes back as longs.
		const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
		values.assign(longs, longs + count);
	}
	if (data) {
		XFree(data);
	}
	return values;
}

// The window manager's check window, as EWMH has it: named on the root window and naming itself.
Window windowManagerCheckWindow(Display* display) {
	const std::vector<unsigned long> named =
		windowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
	if (named.empty()) {
		return None;
	}
	// Asked of a window that may be gone: the kit's error handler turns the error into a log line.
	const std::vector<unsigned long> own = windowProperty(display, named[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
	return !own.empty() && own[0] == named[0] ? Window(named[0]) : Window(None);
}

} // namespace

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

bool windowManagerHandlesFullScreen() {
	Display* display = glfwGetX11Display();
	if (!display || windowManagerCheckWindow(display) == None) {
		return false;
	}
	const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
	for (const unsigned long atom : windowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
		if (atom == fullScreen) {
			return true;
		}
	}
	return false;
}

} // namespace kit
