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

Screenshot takeScreenshot() {
	Screenshot shot;
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return shot;
	}
	const Window root = DefaultRootWindow(display);
	XWindowAttributes attributes;
	XGetWindowAttributes(display, root, &attributes);
	XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
	if (image) {
		shot.width = attributes.width;
		shot.height = attributes.height;
		shot.rgb.resize(3 * size_t(shot.width) * size_t(shot.height));
		uint8_t* out = shot.rgb.data();
		for (int y = 0; y < shot.height; ++y) {
			for (int x = 0; x < shot.width; ++x) {
				const unsigned long pixel = XGetPixel(image, x, y);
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

bool closeTo(Colour a, Colour b, int tolerance) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool waitForScreenColour(RunningProgram& program, int x, int y, Colour colour, double timeoutSeconds) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
	while (std::chrono::steady_clock::now() < deadline && !program.hasExited()) {
		const Screenshot shot = takeScreenshot();
		if (shot.width > x && shot.height > y && closeTo(shot.at(x, y), colour, 12)) {
			return true;
		}
		sleepSeconds(0.1);
	}
	return false;
}
