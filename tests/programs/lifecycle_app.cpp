// A small application that reports every call the kit makes into it, one line each, so that
// tests can check the order of the lifecycle from outside the process: the first two frames, the
// frames drawn since the last key, and whether the window and its context were still there when
// the application was destroyed. With --verbose the kit's verbose lines are written too. The key x
// sends the X server, over the kit's own connection, a request on a window that no longer exists:
// a protocol error that the run must outlive.

#include "ofMain.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <cstdio>
#include <string>

namespace {
void report(const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
	std::printf(format, a, b, c, d);
	std::printf("\n");
	std::fflush(stdout);
}

bool windowVisible() {
	auto window = ofGetCurrentWindow();
	return window && window->isVisible();
}

bool windowFullscreen() {
	auto window = ofGetCurrentWindow();
	return window && window->isFullscreen();
}

// Made and destroyed here, so that the id names no window; the error comes back on a later read
// of the connection, inside the kit.
void mapMissingWindow() {
	Display* display = glfwGetX11Display();
	const Window missing = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
	XDestroyWindow(display, missing);
	std::printf("mapping missing window 0x%lx\n", missing);
	std::fflush(stdout);
	XMapWindow(display, missing);
	XFlush(display);
}
} // namespace

class LifecycleApp : public ofBaseApp {
public:
	LifecycleApp() { report("constructed"); }
	~LifecycleApp() override {
		report("destroyed visible=%d context=%d", windowVisible(), glfwGetCurrentContext() != nullptr);
	}

	void setup() override {
		report("setup width=%d height=%d visible=%d", ofGetWidth(), ofGetHeight(), windowVisible());
	}
	void update() override {
		if (++updates <= 2) {
			report("update %d", updates);
		}
	}
	void draw() override {
		if (++draws <= 2) {
			report(
				"draw %d visible=%d fullscreen=%d width=%d", draws, windowVisible(), windowFullscreen(), ofGetWidth());
		}
	}
	void exit() override {
		report("exit");
		report("since the last key: updates=%d draws=%d", updates - updatesAtLastKey, draws - drawsAtLastKey);
	}
	void keyPressed(int key) override {
		report("keyPressed %d", key);
		updatesAtLastKey = updates;
		drawsAtLastKey = draws;
		if (key == 'x') {
			mapMissingWindow();
		}
	}
	void keyReleased(int key) override { report("keyReleased %d", key); }

private:
	int updates = 0;
	int draws = 0;
	int updatesAtLastKey = 0;
	int drawsAtLastKey = 0;
};

int main(int argc, char* argv[]) {
	if (argc > 1 && std::string(argv[1]) == "--verbose") {
		ofSetLogLevel(OF_LOG_VERBOSE);
	}
	ofSetupOpenGL(1920, 1080, OF_FULLSCREEN);
	const int status = ofRunApp(new LifecycleApp());
	report("ofRunApp returned %d", status);
	return 0;
}
