#pragma once
// What the X server shows: the root window of the current DISPLAY, as the screen's pixels.

#include "imageWriter.h"
#include "testSupport.h"

#include <cstdint>
#include <vector>

struct Screenshot {
	int width = 0;
	int height = 0;
	std::vector<uint8_t> rgb; // rows from the top, three bytes a pixel

	Colour at(int x, int y) const;
	bool operator==(const Screenshot& other) const;
	bool operator!=(const Screenshot& other) const { return !(*this == other); }
};

// Empty (width 0) when the display cannot be read.
Screenshot takeScreenshot();

// True when every channel of a lies within tolerance of b's.
bool closeTo(Colour a, Colour b, int tolerance);

// Waits until the screen shows the colour at the point; false at the deadline or once the
// program has ended.
bool waitForScreenColour(RunningProgram& program, int x, int y, Colour colour, double timeoutSeconds = 120);
