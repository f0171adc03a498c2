#include "playerPicture.h"

#include "mediaSet.h"

#include <algorithm>
#include <cmath>
#include <sstream>

int photoNumber(const VoiceState& s) { return s.on ? s.note + 8 * s.alt + 1 : 8 * s.alt; }

// What a voice group's column shows beneath its marker and labels: the frame's border, else
// the photograph through the frame's transparent window.
Colour columnColour(int voice, int photo, int x, int y) {
	const int dx = x - columnWidth * voice;
	const int border = fixtureFrameBorder;
	if (dx < border || dx >= columnWidth - border || y < border || y >= canvasHeight - border) {
		return fixtureFrameColour(voice);
	}
	return fixturePhotoColour(voice, photo);
}

// The labels of a voice group at the alpha: those of the other rows over the photograph, the
// chosen row's over the marker. The boxes start inside the frame's window.
testing::AssertionResult labelsAt(const Picture& picture, int voice, int chosenNote, int alpha) {
	const int left = columnWidth * voice + fixtureFrameBorder + 1;
	const int x = markerLeft[voice];
	for (int k = 0; k < 7; k++) {
		const int baseline = noteRows[k] + 9;
		const Box box = k == chosenNote ? Box{left, noteRows[k] - markerHalf + 1, x + markerWidth, baseline + 1}
										: Box{left, baseline - 24, x + 100, baseline + 6};
		const Colour ground = k == chosenNote ? markerRed : picture.at(photoSampleX(voice), noteRows[k]);
		testing::AssertionResult result = textAt(picture, box, ground, alpha);
		if (!result) {
			return result << " (voice " << voice << ", label " << k << ")";
		}
	}
	return testing::AssertionSuccess();
}

// Photograph, marker row and labels of a voice group's column, at a few telling points.
testing::AssertionResult columnShows(const Picture& picture, int voice, const VoiceState& state) {
	const int photo = photoNumber(state);
	const int x = markerLeft[voice];
	const int y = noteRows[state.note];
	testing::AssertionResult result =
		pixelIs(picture, photoSampleX(voice), photoSampleY, fixturePhotoColour(voice, photo));
	if (result) {
		result = pixelIs(picture, x + 3, y - markerHalf + 2, markerRed, 0);
	}
	if (result) {
		result = pixelIs(picture, x + 40, y - markerHalf - 2, fixturePhotoColour(voice, photo));
	}
	if (result) {
		result = labelsAt(picture, voice, state.note, state.on ? 255 : 130);
	}
	return result << " (voice " << voice << ", photograph " << photo << ")";
}

std::string voiceStep(int voice, const VoiceState& s) {
	return "voice=" + std::to_string(voice) + "," + std::to_string(s.on) + "," + std::to_string(s.note) + "," +
		std::to_string(s.alt);
}

void writeFixture(const PlayerFolder& folder, const std::set<std::string>& leaveOut) {
	MediaSetOptions options;
	options.fontSource = CHOIR_FONT_SOURCE;
	options.leaveOut = leaveOut;
	writeFixtureMediaSet(folder.data(), options);
}

std::string dumpPath(const PlayerFolder& folder, const std::string& name) { return folder.top() + "/" + name + ".ppm"; }

Picture readDump(const PlayerFolder& folder, const std::string& name) {
	return parsePpm(readFile(dumpPath(folder, name)));
}

std::vector<std::string> probeCommand(const std::vector<std::string>& steps) {
	std::vector<std::string> argv = {pictureProbe};
	argv.insert(argv.end(), steps.begin(), steps.end());
	return argv;
}

// Runs the probe's steps in the folder on a screen of its own and waits for its end.
ProgramResult runProbe(
	const PlayerFolder& folder, const std::vector<std::string>& steps, int screenWidth, int screenHeight) {
	XvfbServer server(screenWidth, screenHeight);
	RunningProgram program(probeCommand(steps), folder.bin(), quietAudio);
	return program.wait(120);
}

// The canvas drawn over the window's top-left drawnWidth by drawnHeight pixels with linear
// filtering, and black below. A window pixel is compared where the canvas pixels that its
// filter reads are all alike; every pixel below the picture must be black.
testing::AssertionResult windowShowsCanvas(
	const Picture& window, const Picture& canvas, double drawnWidth, double drawnHeight) {
	long compared = 0, wrong = 0;
	std::ostringstream firstWrong;
	for (int wy = 0; wy < window.height; wy++) {
		for (int wx = 0; wx < window.width; wx++) {
			Colour expected = black;
			if (wy < drawnHeight) {
				const int cx = int(std::floor((wx + 0.5) * canvasWidth / drawnWidth - 0.5));
				const int cy = int(std::floor((wy + 0.5) * canvasHeight / drawnHeight - 0.5));
				bool alike = true;
				expected = canvas.at(std::clamp(cx, 0, canvasWidth - 1), std::clamp(cy, 0, canvasHeight - 1));
				for (int y = cy - 1; y <= cy + 2 && alike; y++) {
					for (int x = cx - 1; x <= cx + 2 && alike; x++) {
						alike = near(canvas.at(std::clamp(x, 0, canvasWidth - 1), std::clamp(y, 0, canvasHeight - 1)),
							expected, 1);
					}
				}
				if (!alike) {
					continue;
				}
			}
			compared++;
			if (!near(window.at(wx, wy), expected, 2) && wrong++ == 0) {
				firstWrong << "window pixel " << wx << "," << wy << " is " << describe(window.at(wx, wy))
						   << ", expected " << describe(expected);
			}
		}
	}
	if (wrong > 0) {
		return testing::AssertionFailure()
			<< wrong << " of " << compared << " pixels wrong; first: " << firstWrong.str();
	}
	// Most of the picture is flat colour: almost every pixel must have been compared.
	if (compared < long(window.width) * window.height * 9 / 10) {
		return testing::AssertionFailure() << "only " << compared << " pixels compared";
	}
	return testing::AssertionSuccess();
}
