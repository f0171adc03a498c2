#pragma once
// What a window is asked to be; the kit completes the request with its own defaults.

#include <string>

enum ofWindowMode {
	OF_WINDOW = 0,
	OF_FULLSCREEN = 1,
	OF_GAME_MODE = 2
};

struct ofGLWindowSettings {
	std::string title;
	ofWindowMode windowMode = OF_WINDOW;
	int width = 1024;
	int height = 768;
	bool sizeSet = false;
	bool positionSet = false;
	int x = 0;
	int y = 0;
	int glVersionMajor = 2;
	int glVersionMinor = 1;
	int numSamples = 4;
	bool doubleBuffering = true;
	int redBits = 8;
	int greenBits = 8;
	int blueBits = 8;
	int alphaBits = 8;
	int depthBits = 24;
	int stencilBits = 0;
	bool stereo = false;
	bool decorated = true;
	bool resizable = true;
	bool visible = true;
	int monitor = 0;

	void setSize(int w, int h) {
		width = w;
		height = h;
		sizeSet = true;
	}
	void setPosition(int px, int py) {
		x = px;
		y = py;
		positionSet = true;
	}
};
