#include "testWindow.h"

#include "ofGLRenderer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
std::string glfwFailure(const std::string& what) {
	const char* description = nullptr;
	glfwGetError(&description);
	return what + " failed: " + (description ? description : "no description");
}
} // namespace

TestWindow::TestWindow(int width, int height, Kind kind) {
	if (!glfwInit()) {
		throw std::runtime_error(glfwFailure("glfwInit"));
	}
	glfwDefaultWindowHints();
	if (kind == hiddenWithContext) {
		glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
		glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
		glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
	} else {
		glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
		glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
	}
	window = glfwCreateWindow(width, height, "test", nullptr, nullptr);
	if (!window) {
		const std::string failure = glfwFailure("glfwCreateWindow");
		glfwTerminate();
		throw std::runtime_error(failure);
	}
	glfwGetFramebufferSize(window, &frameWidth, &frameHeight);
	if (kind == shownWithoutContext) {
		return;
	}
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		glfwDestroyWindow(window);
		glfwTerminate();
		throw std::runtime_error("glewInit failed");
	}
	ofGetGLRenderer().setupGraphicDefaults();
}

TestWindow::~TestWindow() {
	glfwMakeContextCurrent(nullptr);
	glfwDestroyWindow(window);
	glfwTerminate();
}

Picture TestWindow::readPixels() const {
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
	glReadBuffer(GL_BACK);
	return readFrameBuffer(frameWidth, frameHeight);
}

Picture readFrameBuffer(int width, int height) {
	Picture bottomUp;
	bottomUp.rgb.resize(size_t(width) * size_t(height) * 3);
	glFinish();
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.rgb.data());
	Picture picture;
	picture.width = width;
	picture.height = height;
	picture.rgb.resize(bottomUp.rgb.size());
	const size_t rowBytes = size_t(width) * 3;
	for (int y = 0; y < height; ++y) {
		std::copy_n(bottomUp.rgb.data() + size_t(height - 1 - y) * rowBytes, rowBytes,
			picture.rgb.data() + size_t(y) * rowBytes);
	}
	return picture;
}

Picture pictureOf(const ofPixels& pixels) {
	Picture picture;
	picture.width = int(pixels.getWidth());
	picture.height = int(pixels.getHeight());
	const size_t channels = size_t(pixels.getNumChannels());
	const size_t count = size_t(picture.width) * size_t(picture.height);
	picture.rgb.resize(count * 3);
	for (size_t i = 0; i < count; ++i) {
		for (size_t c = 0; c < 3; ++c) {
			picture.rgb[i * 3 + c] = pixels.getData()[i * channels + std::min(c, channels - 1)];
		}
	}
	return picture;
}
