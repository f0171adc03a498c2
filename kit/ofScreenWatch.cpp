/*
 * Watches the X screen for size changes. start() opens a second connection to the window's display
 * and asks for structure events on its root window, sizeChanged() drains that connection's queue,
 * and size() asks the window's own connection for the root's geometry.
 */
#include "ofScreenWatch.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
} // namespace

ofScreenWatch::~ofScreenWatch() {
	if (display) {
		XCloseDisplay(asDisplay(display));
	}
}

bool ofScreenWatch::start() {
	Display* windowDisplay = glfwGetX11Display();
	// Without an X display start() fails; once started it returns true and opens nothing more.
	if (!windowDisplay || display) {
		return display != nullptr;
	}
	// A connection of its own means draining its queue takes no events from the window library's
	// connection.
	Display* watch = XOpenDisplay(DisplayString(windowDisplay));
	if (!watch) {
		return false;
	}
	XSelectInput(watch, DefaultRootWindow(watch), StructureNotifyMask);
	XFlush(watch);
	display = watch;
	return true;
}

bool ofScreenWatch::sizeChanged() {
	if (!display) {
		return false;
	}
	Display* watch = asDisplay(display);
	bool changed = false;
	while (XPending(watch) > 0) {
		XEvent event;
		XNextEvent(watch, &event);
		// Every pending event is read, even after a match, so the queue ends empty and one resize
		// is reported once.
		changed = changed || (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(watch));
	}
	return changed;
}

bool ofScreenWatch::size(int& width, int& height) const {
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
	if (!XGetGeometry(windowDisplay, DefaultRootWindow(windowDisplay), &root, &x, &y, &rootWidth, &rootHeight, &border, &depth)) {
		return false;
	}
	width = int(rootWidth);
	height = int(rootHeight);
	return true;
}
