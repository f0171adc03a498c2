#pragma once
// Pictures as the tests read them, from the screen, a frame buffer or a dump: one RGB type, the
// colour checks made on it, and the screen of the current DISPLAY read through the X server.

#include "imageWriter.h"
#include "processes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// RGB pixels, rows from the top, three bytes a pixel; width 0 when nothing could be read.
struct Picture {
	int width = 0;
	int height = 0;
	std::vector<uint8_t> rgb;
	// Empty unless read with the frame buffer's alpha; part of the comparison when present.
	std::vector<uint8_t> alpha;

	Colour at(int x, int y) const {
		const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
		return {rgb[i], rgb[i + 1], rgb[i + 2]};
	}
	bool operator==(const Picture& other) const {
		return width == other.width && height == other.height && rgb == other.rgb && alpha == other.alpha;
	}
	bool operator!=(const Picture& other) const { return !(*this == other); }
};

struct Box {
	int x0, y0, x1, y1; // x1 and y1 excluded
};

inline const Colour black{0, 0, 0};
inline const Colour white{255, 255, 255};
// JPEG's rounding of flat colours.
inline const int jpegTolerance = 6;

inline bool operator==(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Colour a, Colour b) { return !(a == b); }
std::string describe(Colour c);
std::ostream& operator<<(std::ostream& out, Colour c);
std::ostream& operator<<(std::ostream& out, const Box& box);
// True when every channel of a lies within tolerance of b's.
bool near(Colour a, Colour b, int tolerance);
testing::AssertionResult pixelIs(const Picture& picture, int x, int y, Colour expected, int tolerance = jpegTolerance);

// The pixel that stands out most from the rest: a glyph's body, where the text covers it fully.
Colour brightest(const Picture& picture, const Box& box);
int countNear(const Picture& picture, const Box& box, Colour colour, int tolerance);
// White at the given alpha blended over the ground.
Colour whiteOver(Colour ground, int alpha);
// The glyph bodies of a text in the box are white at the alpha over the ground.
testing::AssertionResult textAt(const Picture& picture, const Box& box, Colour ground, int alpha);

// A binary PPM, or an empty picture.
Picture parsePpm(const std::string& bytes);

// The screen of the current DISPLAY as the X server holds it, whole or a rectangle of it; empty
// when the display cannot be read.
Picture screenshot();
Picture readScreen(int x, int y, int width, int height);
// Screenshots until one passes the check, or the last one at the deadline.
Picture screenshotWhen(const std::function<bool(const Picture&)>& check, double timeoutSeconds = 20);
// Waits until the screen shows the colour at the point; false at the deadline or once the
// program has ended.
bool waitForScreenColour(RunningProgram& program, int x, int y, Colour colour, double timeoutSeconds = 120);

// The same read over a connection of the caller's (Xlib's Display).
struct _XDisplay;
Picture readScreen(_XDisplay* display, int x, int y, int width, int height);
