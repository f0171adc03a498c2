#include "screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>

Colour Screenshot::at(int x, int y) const {
	const size_t offset = 3 * (size_t(y) * size_t(width) + size_t(x));
	return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

bool Screenshot::operator==(const Screenshot& other) const {
	return width == other.width && height == other.height && rgb == other.rgb;
}

namespace {
// The root window's pixels in the rectangle; empty when the display cannot be read.
Screenshot readRoot(int x, int y, int width, int height) {
	Screenshot shot;
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return shot;
	}
	const Window root = DefaultRootWindow(display);
	if (width == 0) {
		XWindowAttributes attributes;
		XGetWindowAttributes(display, root, &attributes);
		width = attributes.width;
		height = attributes.height;
	}
	if (XImage* image = XGetImage(display, root, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
		shot.width = width;
		shot.height = height;
		shot.rgb.resize(3 * size_t(width) * size_t(height));
		uint8_t* out = shot.rgb.data();
		for (int row = 0; row < height; ++row) {
			for (int column = 0; column < width; ++column) {
				// Xvfb's 24-bit TrueColor visual: red, green and blue bytes from the top.
				const unsigned long pixel = XGetPixel(image, column, row);
				*out++ = uint8_t((pixel & image->red_mask) >> 16);
				*out++ = uint8_t((pixel & image->green_mask) >> 8);
				*out++ = uint8_t(pixel & image->blue_mask);
			}
		}
		XDestroyImage(image);
	}
	XCloseDisplay(display);
	return shot;
}
} // namespace

Screenshot takeScreenshot() { return readRoot(0, 0, 0, 0); }

bool closeTo(Colour a, Colour b, int tolerance) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool waitForScreenColour(RunningProgram& program, int x, int y, Colour colour, double timeoutSeconds) {
	// One pixel at a time: a whole screen read often would weigh on the program it watches.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
	while (std::chrono::steady_clock::now() < deadline && !program.hasExited()) {
		const Screenshot pixel = readRoot(x, y, 1, 1);
		if (pixel.width == 1 && closeTo(pixel.at(0, 0), colour, 12)) {
			return true;
		}
		sleepSeconds(0.1);
	}
	return false;
}
