#include "x11ScreenWatch.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
} // namespace

namespace kit {

X11ScreenWatch::~X11ScreenWatch() {
	if (display) {
		XCloseDisplay(asDisplay(display));
	}
}

bool X11ScreenWatch::start() {
	Display* windowDisplay = glfwGetX11Display();
	if (!windowDisplay || display) {
		return display != nullptr;
	}
	Display* watch = XOpenDisplay(DisplayString(windowDisplay));
	if (!watch) {
		return false;
	}
	XSelectInput(watch, DefaultRootWindow(watch), StructureNotifyMask);
	XFlush(watch);
	display = watch;
	return true;
}

bool X11ScreenWatch::sizeChanged() {
	if (!display) {
		return false;
	}
	Display* watch = asDisplay(display);
	bool changed = false;
	while (XPending(watch) > 0) {
		XEvent event;
		XNextEvent(watch, &event);
		changed = changed || (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(watch));
	}
	return changed;
}

bool X11ScreenWatch::size(int& width, int& height) const {
	Display* windowDisplay = glfwGetX11Display();
	if (!windowDisplay) {
		return false;
	}
	Window root = 0;
	int x = 0;
	int y = 0;
	unsigned rootWidth = 0;
	unsigned rootHeight = 0;
	unsigned border = 0;
	unsigned depth = 0;
	if (!XGetGeometry(
			windowDisplay, DefaultRootWindow(windowDisplay), &root, &x, &y, &rootWidth, &rootHeight, &border, &depth)) {
		return false;
	}
	width = int(rootWidth);
	height = int(rootHeight);
	return true;
}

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
