#pragma once
// The player's picture as the fixture media set paints it, whose flat colours tell where each
// pixel comes from: the canvas's geometry, what a column shows in each state, the canvas drawn
// into a window, and the probe program that dumps canvas and window.

#include "imageWriter.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

inline const std::string pictureProbe = std::string(CHOIR_TEST_PROGRAMS) + "/picture_probe";

inline const int canvasWidth = 1920;
inline const int canvasHeight = 1080;
inline const int columnWidth = 640;
inline const int noteRows[7] = {972, 816, 683, 575, 487, 422, 372};
inline const int markerLeft[3] = {0, 636, 1276};
inline const int markerWidth = 66;
inline const int markerHalf = 20;
inline const Colour markerRed{205, 23, 25};
inline const Colour black{0, 0, 0};
inline const Colour white{255, 255, 255};
// JPEG's rounding of the flat photographs and panel.
inline const int jpegTolerance = 6;
// A point of the frame's window clear of the marker and the labels, at photoSampleX(voice).
inline const int photoSampleY = 200;

struct Picture {
	int width = 0;
	int height = 0;
	std::string rgb;
	Colour at(int x, int y) const {
		const size_t i = (size_t(y) * width + x) * 3;
		return {uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2])};
	}
};

struct VoiceState {
	bool on;
	int note;
	bool alt;
};

struct Box {
	int x0, y0, x1, y1; // x1 and y1 excluded
};

// A binary PPM, or an empty picture.
Picture parsePpm(const std::string& bytes);
std::string describe(Colour c);
bool near(Colour a, Colour b, int tolerance);
testing::AssertionResult pixelIs(const Picture& picture, int x, int y, Colour expected, int tolerance = jpegTolerance);

int photoNumber(const VoiceState& s);
Colour columnColour(int voice, int photo, int x, int y);
int photoSampleX(int voice);
Colour brightest(const Picture& picture, const Box& box);
int countNear(const Picture& picture, const Box& box, Colour colour, int tolerance);
Colour whiteOver(Colour ground, int alpha);
testing::AssertionResult textAt(const Picture& picture, const Box& box, Colour ground, int alpha);
testing::AssertionResult labelsAt(const Picture& picture, int voice, int chosenNote, int alpha);
// Photograph, marker row and labels of a voice group's column, at a few telling points.
testing::AssertionResult columnShows(const Picture& picture, int voice, const VoiceState& state);
// The canvas over the window's top-left drawnWidth by drawnHeight pixels, black below.
testing::AssertionResult windowShowsCanvas(const Picture& window, const Picture& canvas, double drawnWidth, double drawnHeight);

// The probe's step that puts a voice group in the state.
std::string voiceStep(int voice, const VoiceState& s);
// The probe's step that hides the start panel before the second frame.
inline const std::string anyKey = "key=32";
inline const std::vector<std::string> quietAudio = {"SDL_AUDIODRIVER=dummy"};
void writeFixture(const ProgramFolder& folder, const std::set<std::string>& leaveOut = {});
std::string dumpPath(const ProgramFolder& folder, const std::string& name);
Picture readDump(const ProgramFolder& folder, const std::string& name);
std::vector<std::string> probeCommand(const std::vector<std::string>& steps);
// Runs the probe's steps in the folder on a screen of its own and waits for its end.
ProgramResult runProbe(const ProgramFolder& folder, const std::vector<std::string>& steps, int screenWidth = 1920,
	int screenHeight = 1080);

// The whole screen of the current DISPLAY; screenshots until one passes the check, or the last
// one at the deadline.
Picture screenshot();
Picture screenshotWhen(const std::function<bool(const Picture&)>& check, double timeoutSeconds = 20);
