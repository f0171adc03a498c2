#pragma once
// A hidden GLFW window with a current OpenGL 2.1 context, GLEW loaded and the kit's renderer
// at its defaults, for tests that draw for real. Needs a display (XvfbServer).

#include <GL/glew.h>

#include "ofPixels.h"

struct GLFWwindow;

class HiddenGLWindow {
public:
	HiddenGLWindow(int width, int height);
	~HiddenGLWindow();
	HiddenGLWindow(const HiddenGLWindow&) = delete;
	HiddenGLWindow& operator=(const HiddenGLWindow&) = delete;

	int width() const { return frameWidth; }
	int height() const { return frameHeight; }
	// The window's back buffer as RGB, top row first.
	ofPixels readPixels() const;

private:
	GLFWwindow* window = nullptr;
	int frameWidth = 0;
	int frameHeight = 0;
};
