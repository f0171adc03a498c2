#pragma once
// A window of the window library on the current display (an XvfbServer's), for tests that draw
// for real or take key events, and the OpenGL pixels they read back as pictures.

#include <GL/glew.h>

#include "ofPixels.h"
#include "pictures.h"

struct GLFWwindow;

class TestWindow {
public:
	enum Kind {
		// Hidden, with a current OpenGL 2.1 context, GLEW loaded and the kit's renderer at its defaults.
		hiddenWithContext,
		// Shown and without a context, to hold the keyboard focus.
		shownWithoutContext,
	};
	// Throws std::runtime_error with the window library's reason when it cannot be made.
	TestWindow(int width, int height, Kind kind = hiddenWithContext);
	~TestWindow();
	TestWindow(const TestWindow&) = delete;
	TestWindow& operator=(const TestWindow&) = delete;

	GLFWwindow* handle() const { return window; }
	int width() const { return frameWidth; }
	int height() const { return frameHeight; }
	// The window's back buffer.
	Picture readPixels() const;

private:
	GLFWwindow* window = nullptr;
	int frameWidth = 0;
	int frameHeight = 0;
};

// The bound frame buffer's pixels from the bottom-left width by height, top row first.
Picture readFrameBuffer(int width, int height, bool withAlpha = false);
// The kit's pixels, their first three channels, as they lie.
Picture pictureOf(const ofPixels& pixels);
