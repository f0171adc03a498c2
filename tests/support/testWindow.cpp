/*
 * Opens a GLFW window, either hidden with an OpenGL 2.1 context for openFrameworks drawing or
 * shown with no context, and reads drawn pixels back as top-down Pictures. readPixels and
 * readFrameBuffer need that context to be current.
 */
#include "testWindow.h"

#include "ofGLRenderer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
std::string glfwFailure(const std::string& what) {
	const char* description = nullptr;
	// glfwGetError sets description to the last error's text, or leaves it null when there is
	// none.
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
	// The framebuffer size can differ from the requested window size on scaled screens, and
	// readPixels uses this one.
	glfwGetFramebufferSize(window, &frameWidth, &frameHeight);
	if (kind == shownWithoutContext) {
		return;
	}
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	// Failures once the window exists destroy it and terminate GLFW before throwing, because the
	// destructor does not run when the constructor throws.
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

Picture readFrameBuffer(int width, int height, bool withAlpha) {
	const int channels = withAlpha ? 4 : 3;
	std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * channels);
	glFinish();
	// Alignment 1 keeps rows unpadded: an RGB row 5 pixels wide takes 15 bytes, not 16, which
	// matches the buffer's size.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, withAlpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
	Picture picture;
	picture.width = width;
	picture.height = height;
	picture.rgb.reserve(size_t(width) * size_t(height) * 3);
	if (withAlpha) {
		picture.alpha.reserve(size_t(width) * size_t(height));
	}
	// OpenGL rows start at the bottom, so they are copied from last to first to give a top-down
	// picture.
	for (int y = height - 1; y >= 0; --y) {
		const uint8_t* pixel = bottomUp.data() + size_t(y) * size_t(width) * channels;
		for (int x = 0; x < width; ++x, pixel += channels) {
			picture.rgb.insert(picture.rgb.end(), pixel, pixel + 3);
			if (withAlpha) {
				picture.alpha.push_back(pixel[3]);
			}
		}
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
			// The channel index stops at the last channel: a grey pixel of 200 gives 200,200,200,
			// and RGBA loses its alpha.
			picture.rgb[i * 3 + c] = pixels.getData()[i * channels + std::min(c, channels - 1)];
		}
	}
	return picture;
}
