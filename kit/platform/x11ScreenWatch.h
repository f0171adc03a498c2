#pragma once
// kit::X11ScreenWatch, the platform part of following the screen: the X screen the window lives
// on, its size now, and word of every change of it. A change with every output switched off (as
// some resizes leave it) reaches no monitor callback, so the root window's own size events are
// watched, on a connection of its own: the window library drops events for windows it did not
// make. Needs the window library (GLFW) initialised on X11, and Xlib.

struct GLFWwindow;

namespace kit {

class X11ScreenWatch {
public:
	X11ScreenWatch() = default;
	~X11ScreenWatch();
	X11ScreenWatch(const X11ScreenWatch&) = delete;
	X11ScreenWatch& operator=(const X11ScreenWatch&) = delete;

	// Starts watching the screen of the window library's display; false when there is none.
	bool start();
	// True once for every batch of size changes since the last call; never blocks.
	bool sizeChanged();
	// The screen's size in pixels; false when it cannot be read.
	bool size(int& width, int& height) const;

private:
	void* display = nullptr;
};

// Asks the window manager, if there is one, to show the window full screen over the whole
// screen, or no longer: the window library asks it only for a window on a monitor.
void askForFullScreenState(GLFWwindow* window, bool fullScreen);

} // namespace kit
