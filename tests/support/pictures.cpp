/*
 * Implements the colour checks on pictures and the ways a picture is obtained: parsePpm reads a
 * dump, and readScreen reads the X server's root window, converting each pixel through its
 * visual's colour masks. textAt combines whiteOver, brightest and countNear to recognise text
 * drawn at a given alpha. screenshotWhen and waitForScreenColour poll every tenth of a second
 * until a deadline.
 */
#include "pictures.h"
#include "waits.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

std::string describe(Colour c) {
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::ostream& operator<<(std::ostream& out, Colour c) { return out << describe(c); }

std::ostream& operator<<(std::ostream& out, const Box& box) {
	return out << box.x0 << ".." << box.x1 << " x " << box.y0 << ".." << box.y1;
}

bool near(Colour a, Colour b, int tolerance) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

testing::AssertionResult pixelIs(const Picture& picture, int x, int y, Colour expected, int tolerance) {
	if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
		return testing::AssertionFailure() << "pixel " << x << "," << y << " lies outside the " << picture.width << "x"
										   << picture.height << " picture";
	}
	const Colour c = picture.at(x, y);
	if (near(c, expected, tolerance)) {
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << describe(c) << ", expected "
									   << describe(expected);
}

Colour brightest(const Picture& picture, const Box& box) {
	// Starts from the box's top-left pixel, so an empty box still returns that pixel, and ties
	// keep the first pixel in row order. The box must lie inside the picture, because at does not
	// check bounds.
	Colour best = picture.at(box.x0, box.y0);
	for (int y = box.y0; y < box.y1; y++) {
		for (int x = box.x0; x < box.x1; x++) {
			const Colour c = picture.at(x, y);
			if (c.r + c.g + c.b > best.r + best.g + best.b) {
				best = c;
			}
		}
	}
	return best;
}

int countNear(const Picture& picture, const Box& box, Colour colour, int tolerance) {
	int count = 0;
	for (int y = box.y0; y < box.y1; y++) {
		for (int x = box.x0; x < box.x1; x++) {
			// The bool adds 1 for each matching pixel.
			count += near(picture.at(x, y), colour, tolerance);
		}
	}
	return count;
}

Colour whiteOver(Colour ground, int alpha) {
	// Rounds to the nearest value. With ground 205 at alpha 130: (205*125 + 255*130 + 127)/255 =
	// 58902/255, which gives 230. Alpha 255 always gives 255.
	auto channel = [alpha](int c) { return uint8_t((c * (255 - alpha) + 255 * alpha + 127) / 255); };
	return {channel(ground.r), channel(ground.g), channel(ground.b)};
}

// The brightest pixel has that colour, and a fair number of pixels share it.
testing::AssertionResult textAt(const Picture& picture, const Box& box, Colour ground, int alpha) {
	const Colour expected = whiteOver(ground, alpha);
	const Colour top = brightest(picture, box);
	const int bodies = countNear(picture, box, expected, 2);
	// Requiring at least 10 matching pixels means one stray pixel of the right colour does not
	// pass.
	if (near(top, expected, 2) && bodies >= 10) {
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "text over " << describe(ground) << " in " << box << ": brightest "
									   << describe(top) << " and " << bodies << " pixels near " << describe(expected)
									   << ", expected alpha " << alpha;
}

Picture parsePpm(const std::string& bytes) {
	std::istringstream in(bytes);
	std::string magic;
	int width = 0, height = 0, maximum = 0;
	in >> magic >> width >> height >> maximum;
	// Skips the single whitespace byte after the maximum, so tellg points at the first pixel byte.
	in.get();
	Picture picture;
	if (!in || magic != "P6" || maximum != 255) {
		return picture;
	}
	const size_t size = size_t(width) * height * 3;
	const size_t start = size_t(in.tellg());
	// A body shorter than the header promises gives an empty picture rather than a partial one.
	if (bytes.size() < start + size) {
		return picture;
	}
	picture.width = width;
	picture.height = height;
	picture.rgb.assign(bytes.begin() + long(start), bytes.begin() + long(start + size));
	return picture;
}

namespace {
// A channel's value from a pixel of the visual, wherever its mask puts it.
uint8_t channel(unsigned long pixel, unsigned long mask) {
	// Shifts the mask down to its lowest set bit and masks the shifted pixel. For example, mask
	// 0xff0000 on pixel 0x12ab34 gives a shift of 16 and a value of 0x12. A zero mask yields 0.
	int shift = 0;
	while (mask && !(mask & 1)) {
		mask >>= 1;
		shift++;
	}
	return uint8_t((pixel >> shift) & mask);
}
} // namespace

Picture readScreen(_XDisplay* display, int x, int y, int width, int height) {
	Picture shot;
	const Window root = DefaultRootWindow(display);
	// A width of 0 asks for the whole root window, and the height is replaced with it.
	if (width == 0) {
		XWindowAttributes attributes;
		XGetWindowAttributes(display, root, &attributes);
		width = attributes.width;
		height = attributes.height;
	}
	// ZPixmap with AllPlanes gives one packed pixel per position, which XGetPixel then extracts.
	XImage* image = XGetImage(display, root, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
	if (!image) {
		return shot;
	}
	shot.width = width;
	shot.height = height;
	shot.rgb.resize(3 * size_t(width) * size_t(height));
	uint8_t* out = shot.rgb.data();
	for (int row = 0; row < height; ++row) {
		for (int column = 0; column < width; ++column) {
			const unsigned long pixel = XGetPixel(image, column, row);
			*out++ = channel(pixel, image->red_mask);
			*out++ = channel(pixel, image->green_mask);
			*out++ = channel(pixel, image->blue_mask);
		}
	}
	XDestroyImage(image);
	return shot;
}

Picture readScreen(int x, int y, int width, int height) {
	// Each call opens and closes its own connection; when the display cannot be opened, the result
	// is an empty picture.
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return {};
	}
	Picture shot = readScreen(display, x, y, width, height);
	XCloseDisplay(display);
	return shot;
}

Picture screenshot() { return readScreen(0, 0, 0, 0); }

Picture screenshotWhen(const std::function<bool(const Picture&)>& check, double timeoutSeconds) {
	const auto deadline = deadlineAfter(timeoutSeconds);
	Picture shot = screenshot();
	// An empty shot never reaches the check, and the last shot is returned even when it fails or
	// is empty.
	while (!(shot.width > 0 && check(shot)) && std::chrono::steady_clock::now() < deadline) {
		sleepSeconds(0.1);
		shot = screenshot();
	}
	return shot;
}

bool waitForScreenColour(RunningProgram& program, int x, int y, Colour colour, double timeoutSeconds) {
	// One pixel at a time: a whole screen read often would weigh on the program it watches.
	const auto deadline = deadlineAfter(timeoutSeconds);
	// Also stops once the program has exited, so an ended program does not cost the full timeout.
	while (std::chrono::steady_clock::now() < deadline && !program.hasExited()) {
		const Picture pixel = readScreen(x, y, 1, 1);
		// Allows up to 12 per channel.
		if (pixel.width == 1 && near(pixel.at(0, 0), colour, 12)) {
			return true;
		}
		sleepSeconds(0.1);
	}
	return false;
}
