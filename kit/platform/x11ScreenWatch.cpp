/*
 * Follows the X screen on a second Xlib connection, opened to the same display name, so that
 * root-window size events and the window's destruction arrive although the window library would
 * drop them. start() opens that connection once and readEvents() drains it without blocking.
 * size() and monitorFitsScreen() ask the window library's own connection for the server's state
 * now.
 */
#include "x11ScreenWatch.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/extensions/Xrandr.h>

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
} // namespace

namespace kit {

X11ScreenWatch::~X11ScreenWatch() {
	if (display) {
		XCloseDisplay(asDisplay(display));
	}
}

bool X11ScreenWatch::start(GLFWwindow* window) {
	Display* windowDisplay = glfwGetX11Display();
	// A second call keeps the connection already open and only reports whether there is one.
	if (!windowDisplay || display) {
		return display != nullptr;
	}
	Display* watch = XOpenDisplay(DisplayString(windowDisplay));
	if (!watch) {
		return false;
	}
	XSelectInput(watch, DefaultRootWindow(watch), StructureNotifyMask);
	watchedWindow = window ? glfwGetX11Window(window) : 0;
	if (watchedWindow) {
		XSelectInput(watch, watchedWindow, StructureNotifyMask);
	}
	// Flushed so that the selections reach the server before any change they must catch.
	XFlush(watch);
	display = watch;
	return true;
}

X11ScreenWatch::Events X11ScreenWatch::readEvents() {
	Events events;
	if (!display) {
		return events;
	}
	Display* watch = asDisplay(display);
	// Every pending event is read, so several resizes fold into one flag.
	while (XPending(watch) > 0) {
		XEvent event;
		XNextEvent(watch, &event);
		if (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(watch)) {
			events.screenResized = true;
		} else if (event.type == DestroyNotify && watchedWindow && event.xdestroywindow.window == watchedWindow) {
			events.windowDestroyed = true;
		}
	}
	return events;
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

bool X11ScreenWatch::monitorFitsScreen(GLFWmonitor* monitor) const {
	Display* windowDisplay = glfwGetX11Display();
	int screenWidth = 0;
	int screenHeight = 0;
	if (!windowDisplay || !monitor || !size(screenWidth, screenHeight)) {
		return false;
	}
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(windowDisplay, DefaultRootWindow(windowDisplay));
	if (!resources) {
		return false;
	}
	bool fits = false;
	// On a 1920×1080 screen, a crtc at x 1920 with width 1280 ends at 3200, past 1920, so it does
	// not fit. An output that is off has mode None.
	if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(windowDisplay, resources, glfwGetX11Adapter(monitor))) {
		fits = crtc->mode != None && crtc->width > 0 && crtc->height > 0 && crtc->x >= 0 && crtc->y >= 0 &&
			crtc->x + int(crtc->width) <= screenWidth && crtc->y + int(crtc->height) <= screenHeight;
		XRRFreeCrtcInfo(crtc);
	}
	XRRFreeScreenResources(resources);
	return fits;
}

} // namespace kit
