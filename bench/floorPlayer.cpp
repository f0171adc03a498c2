// The floor of the start-up benchmark: the least that any program must do to show the player's
// first frame with the same libraries. It asks GLFW for a window with the kit's hints (the
// kit's window settings, 4 samples among them; created hidden, placed and sized to the
// monitor), decodes the 74 media files as bareMedia.h says and keeps every image's pixels,
// gives each image to a rectangle texture of the kit's formats as it is decoded (one upload,
// straight from the pixels), then shows the window full screen and draws the start panel into
// it, frame after frame, until SIGTERM.
//
//   floor_player DATA_DIR

#include "bareMedia.h"
#include "ofWindowSettings.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {
volatile std::sig_atomic_t stopping = 0;

void stop(int) { stopping = 1; }

GLFWwindow* createWindow() {
	ofGLWindowSettings settings;
	settings.setSize(1920, 1080);
	const int hints[][2] = {
		{GLFW_CONTEXT_VERSION_MAJOR, settings.glVersionMajor},
		{GLFW_CONTEXT_VERSION_MINOR, settings.glVersionMinor},
		{GLFW_SAMPLES, settings.numSamples},
		{GLFW_RED_BITS, settings.redBits},
		{GLFW_GREEN_BITS, settings.greenBits},
		{GLFW_BLUE_BITS, settings.blueBits},
		{GLFW_ALPHA_BITS, settings.alphaBits},
		{GLFW_DEPTH_BITS, settings.depthBits},
		{GLFW_STENCIL_BITS, settings.stencilBits},
		{GLFW_STEREO, settings.stereo},
		{GLFW_DOUBLEBUFFER, settings.doubleBuffering},
		{GLFW_DECORATED, settings.decorated},
		{GLFW_RESIZABLE, settings.resizable},
		{GLFW_VISIBLE, GLFW_FALSE},
	};
	glfwDefaultWindowHints();
	for (const auto& hint : hints) {
		glfwWindowHint(hint[0], hint[1]);
	}
	GLFWwindow* window = glfwCreateWindow(settings.width, settings.height, "", nullptr, nullptr);
	if (!window) {
		return nullptr;
	}
	GLFWmonitor* monitor = glfwGetPrimaryMonitor();
	const GLFWvidmode* mode = glfwGetVideoMode(monitor);
	glfwSetWindowPos(window, 0, 0);
	glfwSetWindowSize(window, mode->width, mode->height);
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		return nullptr;
	}
	glfwSwapInterval(1);
	return window;
}

GLuint upload(const BareImage& image) {
	static const GLint internalFormats[] = {0, GL_LUMINANCE8, 0, GL_RGB8, GL_RGBA8};
	static const GLenum formats[] = {0, GL_LUMINANCE, 0, GL_RGB, GL_RGBA};
	GLuint texture = 0;
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
	glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, internalFormats[image.channels], image.width, image.height, 0,
		formats[image.channels], GL_UNSIGNED_BYTE, image.pixels.get());
	glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
	return texture;
}

// The panel over the whole 1920x1080 picture, drawn at the window's top-left corner.
void drawPanel(GLFWwindow* window, GLuint panel) {
	int width = 0;
	int height = 0;
	glfwGetFramebufferSize(window, &width, &height);
	glViewport(0, 0, width, height);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(0, width, height, 0, -1, 1);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	const float w = float(width);
	const float h = 1080.0f * float(width) / 1920.0f;
	glEnable(GL_TEXTURE_RECTANGLE_ARB);
	glBindTexture(GL_TEXTURE_RECTANGLE_ARB, panel);
	glBegin(GL_TRIANGLE_FAN);
	glTexCoord2f(0, 0);
	glVertex2f(0, 0);
	glTexCoord2f(1920, 0);
	glVertex2f(w, 0);
	glTexCoord2f(1920, 1080);
	glVertex2f(w, h);
	glTexCoord2f(0, 1080);
	glVertex2f(0, h);
	glEnd();
	glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
	glDisable(GL_TEXTURE_RECTANGLE_ARB);
	glfwSwapBuffers(window);
}
} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: floor_player DATA_DIR\n");
		return 2;
	}
	std::signal(SIGTERM, stop);
	if (!glfwInit()) {
		std::fprintf(stderr, "floor_player: no window system\n");
		return 1;
	}
	GLFWwindow* window = createWindow();
	if (!window) {
		std::fprintf(stderr, "floor_player: no window or no OpenGL\n");
		return 1;
	}
	BareMedia media;
	std::vector<GLuint> textures;
	const int failures =
		decodeMediaSet(argv[1], media, [&](const BareImage& image) { textures.push_back(upload(image)); });
	if (failures > 0 || textures.empty()) {
		return 1;
	}

	glfwShowWindow(window);
	GLFWmonitor* monitor = glfwGetPrimaryMonitor();
	const GLFWvidmode* mode = glfwGetVideoMode(monitor);
	glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
	while (!stopping) {
		drawPanel(window, textures.front());
		glfwPollEvents();
	}
	glDeleteTextures(GLsizei(textures.size()), textures.data());
	glfwDestroyWindow(window);
	glfwTerminate();
	return 0;
}
