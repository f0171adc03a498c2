/*
 * Builds the player's media folder: a start panel, per-voice synthetic recordings, frame PNGs and
 * coloured photographs, all written by writeMediaSet. A MediaSetLook carries what differs between
 * the demo and fixture sets. The public name functions give each file's path relative to the
 * folder, and any such path listed in options.leaveOut is not written. The demo set uses HSV
 * shades and text, and requires a font; the fixture set uses arithmetic colours and draws no text.
 */
#include "mediaSet.h"

#include "audioWriter.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

const char* const startPanelName = "panneauDebut.jpg";
const char* const fontName = "GrenmoorBold.ttf";

namespace {
const int recordingRate = 44100;
const int recordingChannels = 2;
const int columnWidth = 640;
const int canvasWidth = 1920;
const int canvasHeight = 1080;

// How the two sets differ; the names, sizes and formats are the same in both.
struct MediaSetLook {
	double recordingSeconds;
	Colour (*photoColour)(int voice, int photo);
	Colour (*frameColour)(int voice);
	int frameBorder;
	Colour panelColour;
	bool withTexts; // the photographs' voice and number, the panel's title
};

Colour fromHsv(double hueDegrees, double saturation, double value) {
	const double c = value * saturation;
	// Example: hue 90, saturation 1, value 1 gives h 1.5, x 0.5, case 1, so (128, 255, 0) after
	// rounding 127.5 up.
	const double h = std::fmod(hueDegrees, 360.0) / 60.0;
	const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
	double r = 0, g = 0, b = 0;
	switch (int(h)) {
	case 0:
		r = c;
		g = x;
		break;
	case 1:
		r = x;
		g = c;
		break;
	case 2:
		g = c;
		b = x;
		break;
	case 3:
		g = x;
		b = c;
		break;
	case 4:
		r = x;
		b = c;
		break;
	default:
		r = c;
		b = x;
		break;
	}
	const double m = value - c;
	auto channel = [m](double v) { return uint8_t(std::lround((v + m) * 255)); };
	return {channel(r), channel(g), channel(b)};
}

// Sixteen hues a voice, one shade per voice: deep for hommes, bright for alti, pale for soprani.
Colour demoPhotoColour(int voice, int photo) {
	static const double saturation[mediaVoiceCount] = {0.85, 0.75, 0.45};
	static const double value[mediaVoiceCount] = {0.45, 0.80, 0.97};
	return fromHsv(photo * 360.0 / mediaPhotosPerVoice, saturation[voice], value[voice]);
}

Colour demoFrameColour(int voice) {
	static const Colour colours[mediaVoiceCount] = {{30, 60, 150}, {30, 120, 60}, {150, 30, 60}};
	return colours[voice];
}

Colour readableTextColour(Colour background) {
	// Integer weighted luminance from 0 to 255. White gives 255, so dark text. Demo hommes shades
	// have value 0.45, so no channel passes 115 and their text is white.
	const int luminance = (299 * background.r + 587 * background.g + 114 * background.b) / 1000;
	return luminance > 150 ? Colour{25, 25, 25} : Colour{255, 255, 255};
}

void writeMediaSet(const std::string& dir, const MediaSetOptions& options, const MediaSetLook& look) {
	const fs::path root(dir);
	fs::create_directories(root / "mp3");
	fs::create_directories(root / "photos");
	// Names are relative paths such as "mp3/hommes_1.mp3", the same strings the name functions
	// return.
	auto wanted = [&](const std::string& name) { return options.leaveOut.count(name) == 0; };
	auto pathOf = [&](const std::string& name) { return (root / name).string(); };

	if (wanted(fontName) && !options.fontSource.empty()) {
		fs::copy_file(options.fontSource, root / fontName, fs::copy_options::overwrite_existing);
	}
	if (wanted(startPanelName)) {
		const ImageText title{"Chœur", options.fontSource, {235, 190, 80}, 260, 0.45};
		writeFlatImage(pathOf(startPanelName), canvasWidth, canvasHeight, look.panelColour, ImageFormat::jpeg,
			look.withTexts ? &title : nullptr);
	}
	// A positive recordingSeconds in the options overrides the set's own length: 4 s for the demo,
	// 0.5 s for the fixture.
	const double seconds = options.recordingSeconds > 0 ? options.recordingSeconds : look.recordingSeconds;
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		for (int note = 0; note < mediaNotesPerVoice; ++note) {
			if (wanted(recordingName(voice, note))) {
				writeRecording(pathOf(recordingName(voice, note)), AudioFormat::mp3,
					synthesiseVoiceTone(noteFrequency(voice, note), seconds, recordingRate, recordingChannels),
					recordingRate, recordingChannels);
			}
		}
		if (wanted(frameName(voice))) {
			writeFramePng(
				pathOf(frameName(voice)), columnWidth, canvasHeight, look.frameBorder, look.frameColour(voice));
		}
		for (int photo = 0; photo < mediaPhotosPerVoice; ++photo) {
			if (!wanted(photoName(voice, photo))) {
				continue;
			}
			const Colour colour = look.photoColour(voice, photo);
			// Above the rows of note labels that the player draws from y 352 down.
			const ImageText label{mediaVoiceName(voice) + "\n" + std::to_string(photo), options.fontSource,
				readableTextColour(colour), 120, 0.17};
			writeFlatImage(pathOf(photoName(voice, photo)), columnWidth, canvasHeight, colour, ImageFormat::jpeg,
				look.withTexts ? &label : nullptr);
		}
	}
}
} // namespace

const std::string& mediaVoiceName(int voice) {
	static const std::array<std::string, mediaVoiceCount> names = {"hommes", "alti", "soprani"};
	// at() throws std::out_of_range for a voice outside 0 to 2.
	return names.at(voice);
}

std::string recordingName(int voice, int note) {
	// Recording numbers start at 1, photo numbers at 0: voice 0, note 0 is "mp3/hommes_1.mp3",
	// voice 1, photo 0 is "photos/alti_0.jpg".
	return "mp3/" + mediaVoiceName(voice) + "_" + std::to_string(note + 1) + ".mp3";
}

std::string photoName(int voice, int photo) {
	return "photos/" + mediaVoiceName(voice) + "_" + std::to_string(photo) + ".jpg";
}

std::string frameName(int voice) { return "cadre" + std::to_string(voice) + ".png"; }

double noteFrequency(int voice, int note) {
	// Semitones of Sol La Si Do Re Mi Fa# above G; G2 lies 26 semitones below A4.
	static const int scale[mediaNotesPerVoice] = {0, 2, 4, 5, 7, 9, 11};
	// Each voice is an octave above the previous. Voice 0, note 0 gives 440 * 2^(-26/12), about 98
	// Hz; voice 2, note 6 gives 440 * 2^(9/12), about 740 Hz.
	return 440.0 * std::pow(2.0, (scale[note] + 12 * voice - 26) / 12.0);
}

Colour fixturePhotoColour(int voice, int photo) {
	// Example: voice 2, photo 5 gives (184, 112, 112). Green steps with photo / 4 and blue with
	// photo % 4.
	return {uint8_t(40 + 72 * voice), uint8_t(56 * (1 + photo / 4)), uint8_t(56 * (1 + photo % 4))};
}

Colour fixtureFrameColour(int voice) {
	static const Colour colours[mediaVoiceCount] = {{255, 0, 255}, {0, 255, 255}, {255, 255, 0}};
	return colours[voice];
}

Colour fixturePanelColour() { return {255, 128, 0}; }

void writeDemoMediaSet(const std::string& dir, const MediaSetOptions& options) {
	if (options.fontSource.empty()) {
		throw std::runtime_error("the demo set needs a font to write its texts with");
	}
	// The fields follow MediaSetLook: 4 s recordings, demo colours, 24-pixel frame border, dark
	// blue panel, texts on.
	writeMediaSet(dir, options, {4.0, demoPhotoColour, demoFrameColour, 24, {16, 24, 56}, true});
}

void writeFixtureMediaSet(const std::string& dir, const MediaSetOptions& options) {
	writeMediaSet(
		dir, options, {0.5, fixturePhotoColour, fixtureFrameColour, fixtureFrameBorder, fixturePanelColour(), false});
}
