// The application's picture drawn for real (Mesa under Xvfb) from the fixture media set, whose
// flat colours tell where each pixel comes from: the photograph of each state, the markers, the
// labels' alpha, the start panel, the canvas in windows of several sizes, failed loads, and the
// real program on screen under real key presses.

#include "mediaSet.h"
#include "playerPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

namespace {
// The lines of one output stream that a frame wrote: those after its "frame N" line, up to the next.
std::vector<std::string> linesOfFrame(const std::string& stream, int frame) {
	std::vector<std::string> lines;
	bool inside = false;
	for (const std::string& line : linesOf(stream)) {
		if (line.compare(0, 6, "frame ") == 0) {
			inside = line == "frame " + std::to_string(frame);
		} else if (inside) {
			lines.push_back(line);
		}
	}
	return lines;
}
} // namespace

TEST(Picture, PhotographOfEveryStateInEachColumn) {
	// The 28 states of a voice group, each voice group through all of them, shifted so that the
	// three columns of one frame show different states.
	std::vector<VoiceState> states;
	for (bool on : {false, true}) {
		for (bool alt : {false, true}) {
			for (int note = 0; note < 7; note++) {
				states.push_back({on, note, alt});
			}
		}
	}
	const int count = int(states.size());
	auto stateOf = [&](int frame, int voice) { return states[(frame + 9 * voice) % count]; };

	PlayerFolder folder;
	writeFixture(folder);
	std::vector<std::string> steps = {anyKey};
	for (int frame = 0; frame < count; frame++) {
		for (int voice = 0; voice < 3; voice++) {
			steps.push_back(voiceStep(voice, stateOf(frame, voice)));
		}
		steps.push_back("frame");
		steps.push_back("canvas=" + dumpPath(folder, "state" + std::to_string(frame)));
	}
	const ProgramResult result = runProbe(folder, steps);
	ASSERT_EQ(result.exitStatus, 0) << result.err;

	for (int frame = 0; frame < count; frame++) {
		const Picture canvas = readDump(folder, "state" + std::to_string(frame));
		ASSERT_EQ(canvas.width, canvasWidth);
		for (int voice = 0; voice < 3; voice++) {
			const VoiceState state = stateOf(frame, voice);
			SCOPED_TRACE("voice " + std::to_string(voice) + (state.on ? " sounding" : " silent") + " at note " +
				std::to_string(state.note) + (state.alt ? " in the second set" : " in the first set"));
			EXPECT_TRUE(
				pixelIs(canvas, photoSampleX(voice), photoSampleY, fixturePhotoColour(voice, photoNumber(state))));
			// The frame's border lies over the photograph.
			EXPECT_TRUE(pixelIs(canvas, columnWidth * voice + 5, photoSampleY, fixtureFrameColour(voice)));
		}
	}
}

TEST(Picture, MarkerCoversItsRectangleAndTipAtEveryRowOfEveryColumn) {
	// Without the font no label covers the markers, so every pixel around them is known.
	PlayerFolder folder;
	writeFixture(folder, {fontName});
	std::vector<std::string> steps = {anyKey};
	for (int note = 0; note < 7; note++) {
		for (int voice = 0; voice < 3; voice++) {
			steps.push_back(voiceStep(voice, {voice == 1, note, false}));
		}
		steps.push_back("frame");
		steps.push_back("canvas=" + dumpPath(folder, "note" + std::to_string(note)));
	}
	const ProgramResult result = runProbe(folder, steps);
	ASSERT_EQ(result.exitStatus, 0) << result.err;

	for (int note = 0; note < 7; note++) {
		const Picture canvas = readDump(folder, "note" + std::to_string(note));
		ASSERT_EQ(canvas.width, canvasWidth);
		const int photos[3] = {0, note + 1, 0};
		for (int voice = 0; voice < 3; voice++) {
			SCOPED_TRACE("voice " + std::to_string(voice) + " at note " + std::to_string(note));
			const int left = markerLeft[voice];
			const int row = noteRows[note];
			int wrong = 0;
			for (int y = row - markerHalf - 4; y < row + markerHalf + 4; y++) {
				for (int x = std::max(0, left - 4); x < left + markerWidth + markerHalf + 4; x++) {
					const bool inRectangle =
						x >= left && x < left + markerWidth && y >= row - markerHalf && y < row + markerHalf;
					// Pixel centres lie on half pixels, so a centre is inside the tip by a whole number
					// of pixels, or exactly on its slanted edge, where either colour is right.
					const double along = x + 0.5 - (left + markerWidth);
					const double insideBy = markerHalf - along - std::abs(y + 0.5 - row);
					const bool inTip = along > 0 && insideBy > 0;
					const bool onEdge = along > 0 && along < markerHalf && insideBy == 0;
					const Colour ground = columnColour(x / columnWidth, photos[x / columnWidth], x, y);
					const bool ok = onEdge ? pixelIs(canvas, x, y, markerRed, 0) || pixelIs(canvas, x, y, ground)
										   : pixelIs(canvas, x, y, inRectangle || inTip ? markerRed : ground,
												 inRectangle || inTip ? 0 : jpegTolerance);
					if (!ok && wrong++ < 5) {
						ADD_FAILURE() << pixelIs(canvas, x, y, inRectangle || inTip ? markerRed : ground).message();
					}
				}
			}
			EXPECT_EQ(wrong, 0);
			if (voice > 0) {
				// The 4 pixels over the previous column's frame, drawn before this marker.
				for (int x = left; x < columnWidth * voice; x++) {
					EXPECT_TRUE(pixelIs(canvas, x, row, markerRed, 0));
				}
				EXPECT_TRUE(pixelIs(canvas, left - 1, row, fixtureFrameColour(voice - 1)));
			}
		}
	}
}

TEST(Picture, LabelsAreDimWhileAVoiceGroupIsSilentAndBrightWhileItSounds) {
	const int notes[3] = {0, 3, 6};
	PlayerFolder folder;
	writeFixture(folder);
	std::vector<std::string> steps = {anyKey};
	for (bool on : {false, true}) {
		for (int voice = 0; voice < 3; voice++) {
			steps.push_back(voiceStep(voice, {on, notes[voice], false}));
		}
		steps.push_back("frame");
		steps.push_back("canvas=" + dumpPath(folder, on ? "sounding" : "silent"));
	}
	const ProgramResult result = runProbe(folder, steps);
	ASSERT_EQ(result.exitStatus, 0) << result.err;

	for (bool on : {false, true}) {
		const Picture canvas = readDump(folder, on ? "sounding" : "silent");
		ASSERT_EQ(canvas.width, canvasWidth);
		for (int voice = 0; voice < 3; voice++) {
			EXPECT_TRUE(labelsAt(canvas, voice, notes[voice], on ? 255 : 130));
		}
	}
}

TEST(Picture, StartPanelAndVersionTextCoverTheColumnsUntilTheFirstKey) {
	PlayerFolder folder;
	writeFixture(folder);
	const ProgramResult result = runProbe(folder,
		{"canvas=" + dumpPath(folder, "first"), "frame", "canvas=" + dumpPath(folder, "second"), anyKey, "frame",
			"canvas=" + dumpPath(folder, "afterKey")});
	ASSERT_EQ(result.exitStatus, 0) << result.err;

	auto inVersionBox = [&](int x, int y) {
		return x >= versionBox.x0 && x < versionBox.x1 && y >= versionBox.y0 && y < versionBox.y1;
	};
	for (const char* name : {"first", "second"}) {
		SCOPED_TRACE(name);
		const Picture canvas = readDump(folder, name);
		ASSERT_EQ(canvas.width, canvasWidth);
		int wrong = 0;
		for (int y = 0; y < canvasHeight; y += 7) {
			for (int x = 0; x < canvasWidth; x += 7) {
				if (!inVersionBox(x, y) && !pixelIs(canvas, x, y, fixturePanelColour()) && wrong++ < 5) {
					ADD_FAILURE() << pixelIs(canvas, x, y, fixturePanelColour()).message();
				}
			}
		}
		EXPECT_EQ(wrong, 0);
		EXPECT_TRUE(textAt(canvas, versionBox, fixturePanelColour(), 255));
	}
	const Picture canvas = readDump(folder, "afterKey");
	ASSERT_EQ(canvas.width, canvasWidth);
	for (int voice = 0; voice < 3; voice++) {
		EXPECT_TRUE(columnShows(canvas, voice, {false, 0, false}));
	}
	EXPECT_EQ(countNear(canvas, versionBox, fixturePhotoColour(0, 0), jpegTolerance),
		(versionBox.x1 - versionBox.x0) * (versionBox.y1 - versionBox.y0));
}

namespace {
// The states shown while the windows are read: something of every kind in every column.
const VoiceState windowStates[3] = {{true, 2, false}, {false, 5, true}, {true, 6, true}};

std::vector<std::string> windowSteps(const PlayerFolder& folder, const std::vector<std::string>& before = {}) {
	std::vector<std::string> steps = before;
	steps.push_back(anyKey);
	for (int voice = 0; voice < 3; voice++) {
		steps.push_back(voiceStep(voice, windowStates[voice]));
	}
	for (const std::string& step :
		{std::string("frame"), "canvas=" + dumpPath(folder, "canvas"), "window=" + dumpPath(folder, "window")}) {
		steps.push_back(step);
	}
	return steps;
}
} // namespace

TEST(Picture, CanvasIsDrawnAtTheTopLeftAsWideAsTheWindowAndScaledByTheWidthAtSetup) {
	const struct {
		int screenWidth, screenHeight;
		double drawnWidth, drawnHeight;
	} windows[] = {
		{1920, 1080, 1920, 1080}, // pixel for pixel
		{2560, 1440, 2560, 1440}, // filled
		{1440, 900, 1440, 810},   // the 90 rows below black
		{2560, 1080, 2560, 1440}, // the bottom quarter outside
	};
	for (const auto& w : windows) {
		SCOPED_TRACE(std::to_string(w.screenWidth) + "x" + std::to_string(w.screenHeight));
		PlayerFolder folder;
		writeFixture(folder);
		const ProgramResult result = runProbe(folder, windowSteps(folder), w.screenWidth, w.screenHeight);
		ASSERT_EQ(result.exitStatus, 0) << result.err;
		const Picture canvas = readDump(folder, "canvas");
		const Picture window = readDump(folder, "window");
		ASSERT_EQ(canvas.width, canvasWidth);
		ASSERT_EQ(window.width, w.screenWidth);
		ASSERT_EQ(window.height, w.screenHeight);
		for (int voice = 0; voice < 3; voice++) {
			EXPECT_TRUE(columnShows(canvas, voice, windowStates[voice]));
		}
		EXPECT_TRUE(windowShowsCanvas(window, canvas, w.drawnWidth, w.drawnHeight));
		if (w.screenWidth == canvasWidth) {
			EXPECT_TRUE(window.rgb == canvas.rgb);
		}
	}
}

TEST(Picture, AWidthChangedAfterSetupStretchesThePictureHorizontallyOnly) {
	PlayerFolder folder;
	writeFixture(folder);
	XvfbServer server(1920, 1080);
	RunningProgram program(probeCommand(windowSteps(folder, {"width=2560"})), folder.bin(), quietAudio);
	ASSERT_TRUE(program.waitForOutput("awaiting width 2560")) << program.errorsSoFar();
	const unsigned long window = waitForWindowOf(program.processId());
	ASSERT_NE(window, 0u);
	// Sent again while the probe waits: a resize that comes before the window's own move to
	// full screen has been carried out is undone by it.
	for (int attempt = 0; attempt < 20 && !program.waitForOutput("\nwidth ", 0.5); attempt++) {
		xdotool("windowsize " + std::to_string(window) + " 2560 1080");
	}
	const ProgramResult result = program.wait(60);
	ASSERT_EQ(result.exitStatus, 0) << result.err;
	ASSERT_NE(result.out.find("width 2560\n"), std::string::npos) << result.out;
	const Picture canvas = readDump(folder, "canvas");
	const Picture shown = readDump(folder, "window");
	ASSERT_EQ(shown.width, 2560);
	ASSERT_EQ(shown.height, 1080);
	EXPECT_TRUE(windowShowsCanvas(shown, canvas, 2560, 1080));
}

TEST(Picture, FailedLoads) {
	const std::string textureWarning = "[warning] ofGLRenderer: drawing an unallocated texture";
	const std::string fontError = "[ error ] ofTrueTypeFont: drawString(): font not allocated";
	const struct {
		const char* name;
		std::set<std::string> leaveOut;
		// Lines of the first frame (start panel shown) and of the next (panel hidden).
		std::vector<std::string> withPanelOut, withPanelErr, afterOut, afterErr;
		std::function<void(const Picture& first, const Picture& after)> check;
	} cases[] = {
		{"missing photograph", {"photos/alti_0.jpg"}, {textureWarning}, {}, {textureWarning}, {},
			[](const Picture&, const Picture& after) {
				// The canvas keeps the panel there, under the frame, marker and labels drawn anew.
				EXPECT_TRUE(pixelIs(after, photoSampleX(1), photoSampleY, fixturePanelColour()));
				EXPECT_TRUE(pixelIs(after, columnWidth + 5, photoSampleY, fixtureFrameColour(1)));
				EXPECT_TRUE(pixelIs(after, markerLeft[1] + 3, noteRows[0] - markerHalf + 2, markerRed, 0));
				EXPECT_TRUE(columnShows(after, 0, {false, 0, false}));
				EXPECT_TRUE(columnShows(after, 2, {false, 0, false}));
			}},
		{"missing frame", {"cadre1.png"}, {textureWarning}, {}, {textureWarning}, {},
			[](const Picture&, const Picture& after) {
				EXPECT_TRUE(pixelIs(after, columnWidth + 5, photoSampleY, fixturePhotoColour(1, 0)));
				EXPECT_TRUE(pixelIs(after, columnWidth + 320, 5, fixturePhotoColour(1, 0)));
				EXPECT_TRUE(labelsAt(after, 1, 0, 130));
			}},
		{"missing font", {fontName}, {}, std::vector<std::string>(22, fontError), {},
			std::vector<std::string>(21, fontError),
			[](const Picture& first, const Picture& after) {
				for (int voice = 0; voice < 3; voice++) {
					const int left = columnWidth * voice + fixtureFrameBorder;
					for (int k = 1; k < 7; k++) {
						const Box labelBox{left, noteRows[k] - 15, markerLeft[voice] + 100, noteRows[k] + 15};
						EXPECT_EQ(countNear(after, labelBox, fixturePhotoColour(voice, 0), jpegTolerance),
							(labelBox.x1 - labelBox.x0) * (labelBox.y1 - labelBox.y0));
					}
				}
				EXPECT_EQ(countNear(first, versionBox, fixturePanelColour(), jpegTolerance),
					(versionBox.x1 - versionBox.x0) * (versionBox.y1 - versionBox.y0));
			}},
		{"missing start panel", {startPanelName}, {textureWarning}, {}, {}, {},
			[](const Picture& first, const Picture&) {
				// The columns show at once, and the version text lies over voice group 0's column.
				for (int voice = 0; voice < 3; voice++) {
					EXPECT_TRUE(columnShows(first, voice, {false, 0, false}));
				}
				EXPECT_TRUE(textAt(first, versionBox, fixturePhotoColour(0, 0), 255));
			}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		PlayerFolder folder;
		writeFixture(folder, c.leaveOut);
		// Three frames under the panel, then the key, then three without it: after the first
		// frame nothing beneath the panel is left of the canvas's undefined first content.
		const ProgramResult result = runProbe(folder,
			{"frame", "frame", "canvas=" + dumpPath(folder, "first"), anyKey, "frame", "frame", "frame",
				"canvas=" + dumpPath(folder, "after")});
		ASSERT_EQ(result.exitStatus, 0) << result.err;
		for (int frame = 1; frame <= 6; frame++) {
			SCOPED_TRACE("frame " + std::to_string(frame));
			EXPECT_EQ(linesOfFrame(result.out, frame), frame <= 3 ? c.withPanelOut : c.afterOut);
			EXPECT_EQ(linesOfFrame(result.err, frame), frame <= 3 ? c.withPanelErr : c.afterErr);
		}
		const Picture first = readDump(folder, "first");
		const Picture after = readDump(folder, "after");
		ASSERT_EQ(first.width, canvasWidth);
		ASSERT_EQ(after.width, canvasWidth);
		c.check(first, after);
	}
}

TEST(Program, ScreenFollowsTheKeysInEveryColumn) {
	PlayerFolder folder;
	writeFixture(folder);
	XvfbServer server(1920, 1080);
	RunningProgram program({CHOIR_PROGRAM}, folder.bin(), quietAudio);
	const unsigned long window = waitForWindowOf(program.processId());
	ASSERT_NE(window, 0u);
	xdotool("windowfocus --sync " + std::to_string(window));

	Picture shot =
		screenshotWhen([&](const Picture& p) { return bool(textAt(p, versionBox, fixturePanelColour(), 255)); });
	ASSERT_EQ(shot.width, canvasWidth);
	EXPECT_TRUE(pixelIs(shot, 960, 540, fixturePanelColour()));
	EXPECT_TRUE(textAt(shot, versionBox, fixturePanelColour(), 255));

	// hommes on; alti two notes up, still silent; soprani on and down from "Sol", which wraps
	// to "Fa#" in the second photo set.
	for (const char* key : {"j", "w", "w", "l", "d"}) {
		xdotool(std::string("key ") + key);
	}
	const VoiceState expected[3] = {{true, 0, false}, {false, 2, false}, {true, 6, true}};
	auto allColumns = [&](const Picture& p) {
		return columnShows(p, 0, expected[0]) && columnShows(p, 1, expected[1]) && columnShows(p, 2, expected[2]);
	};
	shot = screenshotWhen(allColumns);
	for (int voice = 0; voice < 3; voice++) {
		EXPECT_TRUE(columnShows(shot, voice, expected[voice]));
	}
	EXPECT_EQ(countNear(shot, versionBox, fixturePhotoColour(0, 1), jpegTolerance),
		(versionBox.x1 - versionBox.x0) * (versionBox.y1 - versionBox.y0));

	xdotool("key Escape");
	const ProgramResult result = program.wait(30);
	EXPECT_EQ(result.exitStatus, 0) << result.err;
}
