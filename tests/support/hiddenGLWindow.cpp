/*
 * Sets up a hidden window with an OpenGL 2.1 context for drawing tests, and reads its back buffer
 * back as RGB rows with the top row first. The constructor initialises GLFW, creates the window,
 * makes its context current and loads GLEW; each failure undoes what was built and throws
 * std::runtime_error. It then pins the graphics drivers, records the framebuffer size and sets the
 * renderer's defaults. readPixels needs that context current on the calling thread.
 */
#include "hiddenGLWindow.h"

#include "ofGLRenderer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Mesa's driver keeps caches in its static data. Unloaded by glfwTerminate, those lose their
// last references, and LeakSanitizer reports them as leaks of an unknown module; keeping every
// loaded *_dri.so resident leaves them reachable.
void keepGraphicsDriversLoaded() {
	std::vector<std::string> drivers;
	dl_iterate_phdr(
		[](dl_phdr_info* info, size_t, void* found) {
			// A null name is treated as empty, which never matches the suffix.
			const std::string name = info->dlpi_name ? info->dlpi_name : "";
			const std::string suffix = "_dri.so";
			if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
				static_cast<std::vector<std::string>*>(found)->push_back(name);
			}
			return 0;
		},
		&drivers);
	for (const std::string& driver : drivers) {
		// RTLD_NOLOAD only adds a reference to a library already mapped, and RTLD_NODELETE keeps
		// it mapped after its last close.
		dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
	}
}

std::string glfwFailure(const std::string& what) {
	const char* description = nullptr;
	glfwGetError(&description);
	return what + " failed: " + (description ? description : "no description");
}
} // namespace

HiddenGLWindow::HiddenGLWindow(int width, int height) {
	if (!glfwInit()) {
		throw std::runtime_error(glfwFailure("glfwInit"));
	}
	glfwDefaultWindowHints();
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
	window = glfwCreateWindow(width, height, "test", nullptr, nullptr);
	if (!window) {
		// The description is read before glfwTerminate so that it belongs to the creation failure.
		const std::string failure = glfwFailure("glfwCreateWindow");
		glfwTerminate();
		throw std::runtime_error(failure);
	}
	glfwMakeContextCurrent(window);
	// Lets GLEW look up entry points beyond the extensions the driver lists.
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		glfwDestroyWindow(window);
		glfwTerminate();
		throw std::runtime_error("glewInit failed");
	}
	// Runs once the context exists, so the driver libraries are loaded by then.
	keepGraphicsDriversLoaded();
	// The framebuffer size can differ from the requested window size, and readPixels relies on it.
	glfwGetFramebufferSize(window, &frameWidth, &frameHeight);
	ofGetGLRenderer().setupGraphicDefaults();
}

HiddenGLWindow::~HiddenGLWindow() {
	glfwMakeContextCurrent(nullptr);
	glfwDestroyWindow(window);
	glfwTerminate();
}

ofPixels HiddenGLWindow::readPixels() const {
	ofPixels bottomUp;
	bottomUp.allocate(frameWidth, frameHeight, 3);
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
	glReadBuffer(GL_BACK);
	// Rows are packed with no padding; with the default alignment of 4, a width of 5 would give
	// 16-byte rows instead of the 15 allocated.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.getData());
	ofPixels pixels;
	pixels.allocate(frameWidth, frameHeight, 3);
	const int rowBytes = frameWidth * 3;
	for (int y = 0; y < frameHeight; ++y) {
		// GL returns the bottom row first, so row y copies source row frameHeight-1-y; with a
		// height of 4, the top row comes from row 3.
		std::copy_n(bottomUp.getData() + (frameHeight - 1 - y) * rowBytes, rowBytes, pixels.getData() + y * rowBytes);
	}
	return pixels;
}
