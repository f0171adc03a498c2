#include "ofAppGLFWWindow.h"

#include "internal/keyCodes.h"
#include "ofGLRenderer.h"
#include "ofLog.h"
#include "platform/x11Errors.h"
#include "platform/x11FullScreenState.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <optional>

namespace {
std::string lastGlfwError = "unknown error";
bool glewLoaded = false;

void storeGlfwError(int, const char* description) { lastGlfwError = description ? description : "unknown error"; }

ofAppGLFWWindow* ownerOf(GLFWwindow* window) { return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(window)); }

// The full-screen window that follows the monitors as they come and go.
ofAppGLFWWindow* fullscreenWindow = nullptr;

GLFWmonitor* monitorAt(int index) {
	int count = 0;
	GLFWmonitor** monitors = glfwGetMonitors(&count);
	if (count <= 0) {
		return nullptr;
	}
	return monitors[std::clamp(index, 0, count - 1)];
}
} // namespace

ofAppGLFWWindow::ofAppGLFWWindow() {}

ofAppGLFWWindow::~ofAppGLFWWindow() { close(); }

bool ofAppGLFWWindow::setup(const ofGLWindowSettings& settings) {
	glfwSetErrorCallback(storeGlfwError);
	if (!glfwInit()) {
		// Pinned by Program.WithoutADisplayEndsWithStatusOneAndSaysWhy and the Faults table (no display).
		ofLogError("ofAppGLFWWindow") << "couldn't init GLFW: " << lastGlfwError;
		return false;
	}
	kit::handleX11Errors();

	glfwDefaultWindowHints();
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, settings.glVersionMajor);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, settings.glVersionMinor);
	glfwWindowHint(GLFW_SAMPLES, settings.numSamples);
	glfwWindowHint(GLFW_RED_BITS, settings.redBits);
	glfwWindowHint(GLFW_GREEN_BITS, settings.greenBits);
	glfwWindowHint(GLFW_BLUE_BITS, settings.blueBits);
	glfwWindowHint(GLFW_ALPHA_BITS, settings.alphaBits);
	glfwWindowHint(GLFW_DEPTH_BITS, settings.depthBits);
	glfwWindowHint(GLFW_STENCIL_BITS, settings.stencilBits);
	glfwWindowHint(GLFW_STEREO, settings.stereo);
	glfwWindowHint(GLFW_DOUBLEBUFFER, settings.doubleBuffering);
	glfwWindowHint(GLFW_DECORATED, settings.decorated);
	glfwWindowHint(GLFW_RESIZABLE, settings.resizable);
	// Always created hidden: it is shown at the end of the first frame's update.
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	// A full-screen player stays on screen when another window takes the focus.
	glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);

	window = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
	if (!window) {
		// Not pinned: Xvfb with GLX gives every test its window.
		ofLogError("ofAppGLFWWindow") << "couldn't create GLFW window: " << lastGlfwError;
		return false;
	}
	glfwSetWindowUserPointer(window, this);
	// Before the screen is read, so that no change after the reading goes unseen.
	screenWatch.start(window);

	windowMode = settings.windowMode;
	monitorIndex = settings.monitor;
	int requestedWidth = settings.width;
	int requestedHeight = settings.height;
	bool sizedToMonitor = false;
	if (windowMode == OF_FULLSCREEN && !settings.positionSet) {
		if (const std::optional<ScreenArea> area = fullScreenArea()) {
			glfwSetWindowPos(window, area->x, area->y);
			glfwSetWindowSize(window, area->width, area->height);
			requestedWidth = area->width;
			requestedHeight = area->height;
			sizedToMonitor = true;
		}
	} else if (settings.positionSet) {
		glfwSetWindowPos(window, settings.x, settings.y);
	}
	fullscreenPending = windowMode == OF_FULLSCREEN;
	visiblePending = settings.visible;

	glfwMakeContextCurrent(window);

	int windowWidth = 0;
	int windowHeight = 0;
	int framebufferWidth = 0;
	int framebufferHeight = 0;
	glfwGetWindowSize(window, &windowWidth, &windowHeight);
	glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
	pixelScreenCoordScale = 1;
	if (framebufferWidth != windowWidth && requestedWidth > 0) {
		pixelScreenCoordScale = std::max(1, framebufferWidth / requestedWidth);
	}
	if (sizedToMonitor) {
		// A window manager grants the size only some time later; the size asked for is the one
		// the window has from its switch to full screen on, and the one set-up must see.
		windowWidth = requestedWidth;
		windowHeight = requestedHeight;
	}
	currentWidth = int(windowWidth * pixelScreenCoordScale);
	currentHeight = int(windowHeight * pixelScreenCoordScale);

	if (!glewLoaded) {
		glewExperimental = GL_TRUE;
		const GLenum error = glewInit();
		if (error != GLEW_OK) {
			// Not pinned: GLEW fails only without a usable context, which the window above already needs.
			ofLogError("ofAppGLFWWindow") << "couldn't init GLEW: " << glewGetErrorString(error);
			return false;
		}
		glewLoaded = true;
	}

	ofGetGLRenderer().setupGraphicDefaults();
	setVerticalSync(true);

	setCallbacks(true);
	if (windowMode == OF_FULLSCREEN) {
		fullscreenWindow = this;
		glfwSetMonitorCallback(monitorCallback);
	}
	return true;
}

void ofAppGLFWWindow::update() {
	coreEvents.notifyUpdate();
	if (fullscreenPending) {
		switchToFullscreen();
	} else if (visiblePending) {
		glfwShowWindow(window);
		visiblePending = false;
	}
}

void ofAppGLFWWindow::switchToFullscreen() {
	fullscreenPending = false;
	visiblePending = false;
	glfwShowWindow(window);
	if (const std::optional<ScreenArea> area = fitToScreen()) {
		// The size asked for, as at set-up: a window manager grants it only some time later, and
		// the size events correct it if it grants another.
		currentWidth = int(area->width * pixelScreenCoordScale);
		currentHeight = int(area->height * pixelScreenCoordScale);
	}
}

void ofAppGLFWWindow::draw() {
	ofGLRenderer& renderer = ofGetGLRenderer();
	renderer.startRender(currentWidth, currentHeight);
	renderer.setupScreen(currentWidth, currentHeight);
	coreEvents.notifyDraw();
	glfwSwapBuffers(window);
	renderer.finishRender();
}

void ofAppGLFWWindow::pollEvents() {
	glfwPollEvents();
	if (!window || destroyedFromOutside) {
		return;
	}
	const kit::X11ScreenWatch::Events happened = screenWatch.readEvents();
	if (happened.windowDestroyed) {
		// Another client has destroyed the window: the run ends as on a close request.
		// Not pinned: verbose, and the tests check the ending itself.
		ofLogVerbose("ofAppGLFWWindow") << "the window was destroyed by another client";
		destroyedFromOutside = true;
		glfwSetWindowShouldClose(window, GLFW_TRUE);
		coreEvents.notifyExit();
		return;
	}
	screenChangePending = screenChangePending || happened.screenResized;
	if (windowMode != OF_FULLSCREEN || fullscreenPending) {
		return;
	}
	if (screenChangePending) {
		screenChangePending = false;
		fitToScreen();
	}
	if (restorePending) {
		restorePending = false;
		glfwRestoreWindow(window);
	}
}

// Where the window goes full screen: its monitor at the monitor's current video mode, or the
// whole screen when that mode does not lie within the screen (the output is off, or the screen
// has just shrunk under it), as a mode asked for there would fail. None when the screen cannot
// be read.
std::optional<ofAppGLFWWindow::ScreenArea> ofAppGLFWWindow::fullScreenArea() const {
	ScreenArea area;
	GLFWmonitor* monitor = monitorAt(monitorIndex);
	if (monitor && screenWatch.monitorFitsScreen(monitor)) {
		const GLFWvidmode* mode = glfwGetVideoMode(monitor);
		area.monitor = monitor;
		glfwGetMonitorPos(monitor, &area.x, &area.y);
		area.width = mode->width;
		area.height = mode->height;
		area.refreshRate = mode->refreshRate;
		return area;
	}
	if (screenWatch.size(area.width, area.height)) {
		return area;
	}
	return std::nullopt;
}

// Full screen on the monitor, or over the whole screen with no monitor to cover; the area asked for.
std::optional<ofAppGLFWWindow::ScreenArea> ofAppGLFWWindow::fitToScreen() {
	const std::optional<ScreenArea> area = fullScreenArea();
	if (!area) {
		return area;
	}
	const bool managed = kit::windowManagerHandlesFullScreen();
	if (managed) {
		// The state is taken back and asked for again, as some window managers keep a full-screen
		// window's size when the screen changes. In between the window takes a size just short of
		// the screen's: a manager may skip laying out a window that already has the full-screen
		// size, and leave its title bar over the top of it.
		kit::askForFullScreenState(window, false);
		glfwSetWindowMonitor(window, nullptr, area->x, area->y, std::max(1, area->width - 1),
			std::max(1, area->height - 1), GLFW_DONT_CARE);
	}
	if (area->monitor) {
		glfwSetWindowMonitor(window, area->monitor, 0, 0, area->width, area->height, area->refreshRate);
	} else if (managed) {
		kit::askForFullScreenState(window, true);
	} else {
		glfwSetWindowMonitor(window, nullptr, 0, 0, area->width, area->height, GLFW_DONT_CARE);
	}
	return area;
}

void ofAppGLFWWindow::makeCurrent() {
	if (window) {
		glfwMakeContextCurrent(window);
	}
}

bool ofAppGLFWWindow::getWindowShouldClose() const { return !window || glfwWindowShouldClose(window); }

void ofAppGLFWWindow::setWindowShouldClose() {
	if (window) {
		glfwSetWindowShouldClose(window, GLFW_TRUE);
	}
}

bool ofAppGLFWWindow::isVisible() const { return window && glfwGetWindowAttrib(window, GLFW_VISIBLE); }

void ofAppGLFWWindow::setVerticalSync(bool enabled) {
	if (window) {
		glfwSwapInterval(enabled ? 1 : 0);
	}
}

void ofAppGLFWWindow::hideCursor() {
	if (!window) {
		return;
	}
	const bool windowed = windowMode == OF_WINDOW || fullscreenPending;
	glfwSetInputMode(window, GLFW_CURSOR, windowed ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_DISABLED);
}

void ofAppGLFWWindow::close() {
	if (!window) {
		return;
	}
	setCallbacks(false);
	if (fullscreenWindow == this) {
		glfwSetMonitorCallback(nullptr);
		fullscreenWindow = nullptr;
	}
	if (!destroyedFromOutside) {
		glfwHideWindow(window);
	}
	// Also when another client has destroyed the window: the library's own state of it and the
	// context still go, and the requests on the window that no longer exists only log errors.
	glfwDestroyWindow(window);
	window = nullptr;
}

// Every callback of the window, set after set-up and cleared before it goes, from this one list.
void ofAppGLFWWindow::setCallbacks(bool installed) {
	glfwSetKeyCallback(window, installed ? keyboardCallback : nullptr);
	glfwSetFramebufferSizeCallback(window, installed ? framebufferSizeCallback : nullptr);
	glfwSetWindowCloseCallback(window, installed ? closeCallback : nullptr);
	glfwSetCursorPosCallback(window, installed ? cursorPositionCallback : nullptr);
	glfwSetMouseButtonCallback(window, installed ? mouseButtonCallback : nullptr);
	glfwSetScrollCallback(window, installed ? scrollCallback : nullptr);
	glfwSetCursorEnterCallback(window, installed ? cursorEnterCallback : nullptr);
	glfwSetDropCallback(window, installed ? dropCallback : nullptr);
	// Only a full-screen window is brought back when something iconifies it.
	glfwSetWindowIconifyCallback(window, installed && windowMode == OF_FULLSCREEN ? iconifyCallback : nullptr);
}

void ofAppGLFWWindow::keyboardCallback(GLFWwindow* glfwWindow, int key, int scancode, int action, int mods) {
	const int code = kit::keyCodeFromGlfw(key, scancode, mods);
	if (code < 0) {
		return;
	}
	ofKeyEventArgs args;
	args.type = action == GLFW_RELEASE ? ofKeyEventArgs::Released : ofKeyEventArgs::Pressed;
	args.isRepeat = action == GLFW_REPEAT;
	args.key = code;
	args.keycode = key;
	args.scancode = scancode;
	args.modifiers = mods;
	ownerOf(glfwWindow)->coreEvents.notifyKeyEvent(args);
}

void ofAppGLFWWindow::framebufferSizeCallback(GLFWwindow* glfwWindow, int width, int height) {
	ofAppGLFWWindow* owner = ownerOf(glfwWindow);
	owner->currentWidth = width;
	owner->currentHeight = height;
	owner->coreEvents.notifyWindowResized(width, height);
}

void ofAppGLFWWindow::closeCallback(GLFWwindow* glfwWindow) {
	// The close flag is already raised; the application hears of it at once.
	ownerOf(glfwWindow)->coreEvents.notifyExit();
}

ofMouseEventArgs ofAppGLFWWindow::mouseEventAtCursor(ofMouseEventArgs::Type type) const {
	double x = 0;
	double y = 0;
	glfwGetCursorPos(window, &x, &y);
	ofMouseEventArgs args;
	args.type = type;
	args.x = float(x * pixelScreenCoordScale);
	args.y = float(y * pixelScreenCoordScale);
	return args;
}

void ofAppGLFWWindow::cursorPositionCallback(GLFWwindow* glfwWindow, double, double) {
	ofAppGLFWWindow* owner = ownerOf(glfwWindow);
	ofMouseEventArgs args =
		owner->mouseEventAtCursor(owner->buttonsDown > 0 ? ofMouseEventArgs::Dragged : ofMouseEventArgs::Moved);
	owner->coreEvents.notifyMouseEvent(args);
}

void ofAppGLFWWindow::mouseButtonCallback(GLFWwindow* glfwWindow, int button, int action, int) {
	ofAppGLFWWindow* owner = ownerOf(glfwWindow);
	owner->buttonsDown = std::max(0, owner->buttonsDown + (action == GLFW_PRESS ? 1 : -1));
	ofMouseEventArgs args =
		owner->mouseEventAtCursor(action == GLFW_PRESS ? ofMouseEventArgs::Pressed : ofMouseEventArgs::Released);
	args.button = button;
	owner->coreEvents.notifyMouseEvent(args);
}

void ofAppGLFWWindow::scrollCallback(GLFWwindow* glfwWindow, double x, double y) {
	ofAppGLFWWindow* owner = ownerOf(glfwWindow);
	ofMouseEventArgs args = owner->mouseEventAtCursor(ofMouseEventArgs::Scrolled);
	args.scrollX = float(x);
	args.scrollY = float(y);
	owner->coreEvents.notifyMouseEvent(args);
}

void ofAppGLFWWindow::cursorEnterCallback(GLFWwindow* glfwWindow, int entered) {
	ofAppGLFWWindow* owner = ownerOf(glfwWindow);
	ofMouseEventArgs args = owner->mouseEventAtCursor(entered ? ofMouseEventArgs::Entered : ofMouseEventArgs::Exited);
	owner->coreEvents.notifyMouseEvent(args);
}

void ofAppGLFWWindow::dropCallback(GLFWwindow* glfwWindow, int count, const char** paths) {
	ofAppGLFWWindow* owner = ownerOf(glfwWindow);
	const ofMouseEventArgs at = owner->mouseEventAtCursor(ofMouseEventArgs::Moved);
	ofDragInfo info;
	info.files.assign(paths, paths + count);
	info.position.x = at.x;
	info.position.y = at.y;
	owner->coreEvents.notifyDragEvent(info);
}

void ofAppGLFWWindow::iconifyCallback(GLFWwindow* glfwWindow, int iconified) {
	// Brought back after the event poll: an unattended player does not stay hidden.
	if (iconified) {
		ownerOf(glfwWindow)->restorePending = true;
	}
}

void ofAppGLFWWindow::monitorCallback(GLFWmonitor*, int) {
	// A monitor that goes takes the window out of full screen; one that comes may be the one to cover.
	if (fullscreenWindow) {
		fullscreenWindow->screenChangePending = true;
	}
}
