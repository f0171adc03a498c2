#pragma once
// kit::X11ScreenWatch, the platform part of following the screen: the X screen the window lives
// on, its size now, whether a monitor's mode still lies within it, and word of every change of
// it. A change with every output switched off (as some resizes leave it) reaches no monitor
// callback, so the root window's own size events are watched, on a connection of its own: the
// window library drops events for windows it did not make, and it drops the window's own
// destruction too, which the watch reports as well. Needs the window library (GLFW) initialised
// on X11, Xlib and the RandR library.

struct GLFWwindow;
struct GLFWmonitor;

namespace kit {

class X11ScreenWatch {
public:
	X11ScreenWatch() = default;
	~X11ScreenWatch();
	X11ScreenWatch(const X11ScreenWatch&) = delete;
	X11ScreenWatch& operator=(const X11ScreenWatch&) = delete;

	// Starts watching the screen of the window library's display and the window; false when
	// there is no display.
	bool start(GLFWwindow* window);

	struct Events {
		bool screenResized = false;   // once for every batch of size changes
		bool windowDestroyed = false; // by another client
	};
	// What has happened since the last call; never blocks.
	Events readEvents();

	// The screen's size in pixels; false when it cannot be read.
	bool size(int& width, int& height) const;
	// True when the monitor's output shows a mode that lies within the screen as the server has
	// it now. Not so while the output is off, or just after the screen has shrunk under its mode
	// and before the window library has heard of it: a mode asked for then fails.
	bool monitorFitsScreen(GLFWmonitor* monitor) const;

private:
	void* display = nullptr;
	unsigned long watchedWindow = 0;
};

} // namespace kit
