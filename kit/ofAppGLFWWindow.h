#pragma once
// The one window of the program: GLFW window, its OpenGL context, its frame and its input.

#include "ofEvents.h"
#include "ofWindowSettings.h"
#include "platform/x11ScreenWatch.h"

#include <optional>
#include <string>

struct GLFWwindow;
struct GLFWmonitor;

class ofAppGLFWWindow {
public:
	ofAppGLFWWindow();
	~ofAppGLFWWindow();
	ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
	ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

	// Creates the window hidden, sized to the monitor when full screen is asked for, with its
	// context current and the renderer set up. On failure it logs one error line naming what
	// failed and returns false.
	bool setup(const ofGLWindowSettings& settings);

	// The frame: update event, the pending switch to full screen after the first one,
	// clear, draw event, swap.
	void update();
	void draw();
	// Window events; then a full-screen window that was iconified is brought back, and one
	// whose screen changed is fitted to it again. A window that another client destroys ends the
	// run as a close request does.
	void pollEvents();
	void makeCurrent();

	ofCoreEvents& events() { return coreEvents; }

	bool getWindowShouldClose() const;
	void setWindowShouldClose();

	// Frame-buffer pixels.
	int getWidth() const { return currentWidth; }
	int getHeight() const { return currentHeight; }
	bool isVisible() const;
	bool isFullscreen() const { return windowMode == OF_FULLSCREEN && !fullscreenPending; }

	void setVerticalSync(bool enabled);
	void hideCursor();
	void close();

private:
	static void keyboardCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
	static void framebufferSizeCallback(GLFWwindow* window, int width, int height);
	static void closeCallback(GLFWwindow* window);
	static void cursorPositionCallback(GLFWwindow* window, double x, double y);
	static void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
	static void scrollCallback(GLFWwindow* window, double x, double y);
	static void cursorEnterCallback(GLFWwindow* window, int entered);
	static void dropCallback(GLFWwindow* window, int count, const char** paths);
	static void iconifyCallback(GLFWwindow* window, int iconified);
	static void monitorCallback(GLFWmonitor* monitor, int event);

	void setCallbacks(bool installed);
	void switchToFullscreen();
	// A monitor and its mode, or the whole screen (no monitor), in screen coordinates.
	struct ScreenArea {
		GLFWmonitor* monitor = nullptr;
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;
		int refreshRate = -1;
	};
	std::optional<ScreenArea> fullScreenArea() const;
	std::optional<ScreenArea> fitToScreen();
	ofMouseEventArgs mouseEventAtCursor(ofMouseEventArgs::Type type) const;

	GLFWwindow* window = nullptr;
	ofCoreEvents coreEvents;
	ofWindowMode windowMode = OF_WINDOW;
	bool fullscreenPending = false;
	bool visiblePending = false;
	bool restorePending = false;
	bool screenChangePending = false;
	bool destroyedFromOutside = false;
	kit::X11ScreenWatch screenWatch;
	int monitorIndex = 0;
	float pixelScreenCoordScale = 1;
	int currentWidth = 0;
	int currentHeight = 0;
	int buttonsDown = 0;
};
