#pragma once
// The player's picture as the fixture media set paints it, whose flat colours tell where each
// pixel comes from: what a column shows in each state, the canvas drawn into a window, and the
// probe program that dumps canvas and window.

#include "files.h"
#include "layout.h"
#include "pictures.h"
#include "processes.h"
#include "xServer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

inline const std::string pictureProbe = std::string(CHOIR_TEST_PROGRAMS) + "/picture_probe";

struct VoiceState {
	bool on;
	int note;
	bool alt;
};

int photoNumber(const VoiceState& s);
Colour columnColour(int voice, int photo, int x, int y);
testing::AssertionResult labelsAt(const Picture& picture, int voice, int chosenNote, int alpha);
// Photograph, marker row and labels of a voice group's column, at a few telling points.
testing::AssertionResult columnShows(const Picture& picture, int voice, const VoiceState& state);
// The canvas over the window's top-left drawnWidth by drawnHeight pixels, black below.
testing::AssertionResult windowShowsCanvas(
	const Picture& window, const Picture& canvas, double drawnWidth, double drawnHeight);

// The probe's step that puts a voice group in the state.
std::string voiceStep(int voice, const VoiceState& s);
// The probe's step that hides the start panel before the second frame.
inline const std::string anyKey = "key=32";
inline const std::vector<std::string> quietAudio = {"SDL_AUDIODRIVER=dummy"};
void writeFixture(const PlayerFolder& folder, const std::set<std::string>& leaveOut = {});
std::string dumpPath(const PlayerFolder& folder, const std::string& name);
Picture readDump(const PlayerFolder& folder, const std::string& name);
std::vector<std::string> probeCommand(const std::vector<std::string>& steps);
// Runs the probe's steps in the folder on a screen of its own and waits for its end.
ProgramResult runProbe(
	const PlayerFolder& folder, const std::vector<std::string>& steps, int screenWidth = 1920, int screenHeight = 1080);
