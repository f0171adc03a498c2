// The choir application driven by a script, for the picture tests: the arguments are steps, and
// after each frame's draw the probe runs them up to the next "frame", which lets the next frame
// be drawn; when they run out it quits. Every frame begins with the line "frame N" on standard
// output and on standard error, so that the tests can tell which frame logged what.
//   canvas=PATH             the canvas as a binary PPM, top row first
//   window=PATH             the window's back buffer as it stands after draw, as a PPM
//   key=CODE                keyPressed(CODE)
//   voice=I,ON,NOTE,ALT     sets voiceOn, currentNote and altPhotoSet of voice group I
//   width=W                 says "awaiting width W" and handles window events until the window
//                           is W wide (someone else resizes it), then says "width W"

#include "ofApp.h"
#include "waits.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {
void writePpm(const std::string& path, int width, int height, const unsigned char* rgbTopRowFirst) {
	FILE* file = std::fopen(path.c_str(), "wb");
	if (!file) {
		std::fprintf(stderr, "cannot write %s\n", path.c_str());
		return;
	}
	std::fprintf(file, "P6\n%d %d\n255\n", width, height);
	std::fwrite(rgbTopRowFirst, 1, size_t(width) * height * 3, file);
	std::fclose(file);
}

void writeWindow(const std::string& path) {
	const int width = ofGetWidth();
	const int height = ofGetHeight();
	std::vector<unsigned char> bottomUp(size_t(width) * height * 3);
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
	glReadBuffer(GL_BACK);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
	std::vector<unsigned char> topDown(bottomUp.size());
	const size_t row = size_t(width) * 3;
	for (int y = 0; y < height; y++) {
		std::copy_n(bottomUp.data() + row * (height - 1 - y), row, topDown.data() + row * y);
	}
	writePpm(path, width, height, topDown.data());
}
} // namespace

class PictureProbe : public ofApp {
public:
	explicit PictureProbe(std::vector<std::string> script) : steps(std::move(script)) {}

	void draw() override {
		++frame;
		std::printf("frame %d\n", frame);
		std::fflush(stdout);
		std::fprintf(stderr, "frame %d\n", frame);
		ofApp::draw();
		while (next < steps.size()) {
			const std::string step = steps[next++];
			if (step == "frame") {
				return;
			}
			run(step);
		}
		ofGetMainLoop()->shouldClose(0);
	}

private:
	void run(const std::string& step) {
		const size_t equals = step.find('=');
		const std::string name = step.substr(0, equals);
		const std::string value = equals == std::string::npos ? "" : step.substr(equals + 1);
		if (name == "canvas") {
			ofPixels pixels;
			canvas.readToPixels(pixels);
			writePpm(value, pixels.getWidth(), pixels.getHeight(), pixels.getData());
		} else if (name == "window") {
			writeWindow(value);
		} else if (name == "key") {
			keyPressed(std::stoi(value));
		} else if (name == "voice") {
			int voice = 0, on = 0, note = 0, alt = 0;
			std::sscanf(value.c_str(), "%d,%d,%d,%d", &voice, &on, &note, &alt);
			voiceOn[voice] = on != 0;
			currentNote[voice] = note;
			altPhotoSet[voice] = alt != 0;
		} else if (name == "width") {
			awaitWidth(std::stoi(value));
		} else {
			std::fprintf(stderr, "unknown step %s\n", step.c_str());
		}
	}

	void awaitWidth(int width) {
		std::printf("awaiting width %d\n", width);
		std::fflush(stdout);
		const auto deadline = deadlineAfter(20);
		while (ofGetWidth() != width && std::chrono::steady_clock::now() < deadline) {
			glfwWaitEventsTimeout(0.05);
		}
		std::printf("width %d\n", ofGetWidth());
		std::fflush(stdout);
	}

	std::vector<std::string> steps;
	size_t next = 0;
	int frame = 0;
};

int main(int argc, char* argv[]) {
	ofSetupOpenGL(1920, 1080, OF_FULLSCREEN);
	ofRunApp(new PictureProbe(std::vector<std::string>(argv + 1, argv + argc)));
	return 0;
}
