#include "pictureCheck.h"

#include "mediaSet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

// A binary PPM as the probe writes it, or an empty picture.
Picture parsePpm(const std::string& bytes) {
	std::istringstream in(bytes);
	std::string magic;
	int width = 0, height = 0, maximum = 0;
	in >> magic >> width >> height >> maximum;
	in.get();
	Picture picture;
	if (!in || magic != "P6" || maximum != 255) {
		return picture;
	}
	const size_t size = size_t(width) * height * 3;
	const size_t start = size_t(in.tellg());
	if (bytes.size() < start + size) {
		return picture;
	}
	picture.width = width;
	picture.height = height;
	picture.rgb = bytes.substr(start, size);
	return picture;
}

std::string describe(Colour c) {
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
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

// A point of the frame's window clear of the marker and the labels.
int photoSampleX(int voice) { return columnWidth * voice + 400; }

// The pixel that stands out most from the rest: a glyph's body, where the text covers it fully.
Colour brightest(const Picture& picture, const Box& box) {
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
			count += near(picture.at(x, y), colour, tolerance);
		}
	}
	return count;
}

// White at the given alpha blended over the ground.
Colour whiteOver(Colour ground, int alpha) {
	auto channel = [alpha](int c) { return uint8_t((c * (255 - alpha) + 255 * alpha + 127) / 255); };
	return {channel(ground.r), channel(ground.g), channel(ground.b)};
}

// The glyph bodies of a text in the box are white at the alpha over the ground: the brightest
// pixel has that colour, and a fair number of pixels share it.
testing::AssertionResult textAt(const Picture& picture, const Box& box, Colour ground, int alpha) {
	const Colour expected = whiteOver(ground, alpha);
	const Colour top = brightest(picture, box);
	const int bodies = countNear(picture, box, expected, 2);
	if (near(top, expected, 2) && bodies >= 10) {
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "text over " << describe(ground) << " in " << box.x0 << ".." << box.x1 << " x "
									   << box.y0 << ".." << box.y1 << ": brightest " << describe(top) << " and "
									   << bodies << " pixels near " << describe(expected) << ", expected alpha " << alpha;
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
	testing::AssertionResult result = pixelIs(picture, photoSampleX(voice), photoSampleY, fixturePhotoColour(voice, photo));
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

void writeFixture(const ProgramFolder& folder, const std::set<std::string>& leaveOut) {
	MediaSetOptions options;
	options.fontSource = CHOIR_FONT_SOURCE;
	options.leaveOut = leaveOut;
	writeFixtureMediaSet(folder.data(), options);
}

std::string dumpPath(const ProgramFolder& folder, const std::string& name) { return folder.top() + "/" + name + ".ppm"; }

Picture readDump(const ProgramFolder& folder, const std::string& name) { return parsePpm(readFile(dumpPath(folder, name))); }

std::vector<std::string> probeCommand(const std::vector<std::string>& steps) {
	std::vector<std::string> argv = {pictureProbe};
	argv.insert(argv.end(), steps.begin(), steps.end());
	return argv;
}

// Runs the probe's steps in the folder on a screen of its own and waits for its end.
ProgramResult runProbe(const ProgramFolder& folder, const std::vector<std::string>& steps, int screenWidth, int screenHeight) {
	XvfbServer server(screenWidth, screenHeight);
	RunningProgram program(probeCommand(steps), folder.bin(), quietAudio);
	return program.wait(120);
}

// The canvas drawn over the window's top-left drawnWidth by drawnHeight pixels with linear
// filtering, and black below. A window pixel is compared where the canvas pixels that its
// filter reads are all alike; every pixel below the picture must be black.
testing::AssertionResult windowShowsCanvas(const Picture& window, const Picture& canvas, double drawnWidth,
	double drawnHeight) {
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
						alike = near(canvas.at(std::clamp(x, 0, canvasWidth - 1), std::clamp(y, 0, canvasHeight - 1)), expected, 1);
					}
				}
				if (!alike) {
					continue;
				}
			}
			compared++;
			if (!near(window.at(wx, wy), expected, 2) && wrong++ == 0) {
				firstWrong << "window pixel " << wx << "," << wy << " is " << describe(window.at(wx, wy)) << ", expected "
						   << describe(expected);
			}
		}
	}
	if (wrong > 0) {
		return testing::AssertionFailure() << wrong << " of " << compared << " pixels wrong; first: " << firstWrong.str();
	}
	// Most of the picture is flat colour: almost every pixel must have been compared.
	if (compared < long(window.width) * window.height * 9 / 10) {
		return testing::AssertionFailure() << "only " << compared << " pixels compared";
	}
	return testing::AssertionSuccess();
}

Picture screenshot() { return parsePpm(runCommand("import -window root -depth 8 ppm:- 2>/dev/null")); }

// Screenshots until one passes the check, or the last one at the deadline.
Picture screenshotWhen(const std::function<bool(const Picture&)>& check, double timeoutSeconds) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
	Picture shot = screenshot();
	while (!(shot.width > 0 && check(shot)) && std::chrono::steady_clock::now() < deadline) {
		sleepSeconds(0.1);
		shot = screenshot();
	}
	return shot;
}
