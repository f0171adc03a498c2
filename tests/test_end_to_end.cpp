// The real program end to end under a private X server: real key events in, and out the
// screen's pixels and the sound that SDL's disk driver records just as a listener would hear it.

#include "files.h"
#include "layout.h"
#include "mediaSet.h"
#include "pictures.h"
#include "processes.h"
#include "waits.h"
#include "xServer.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace fs = boost::filesystem;

namespace {
constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

constexpr double sampleRate = 44100;
constexpr long bytesPerFrame = 2 * sizeof(float);
// Half a second: fine enough to follow a fade, long enough to tell 98 Hz from 110 Hz.
constexpr long analysisFrames = 22050;

using Clock = std::chrono::steady_clock;
long millisecondsSince(Clock::time_point start) {
	return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The fixture set's flat-coloured images, whose pixels tell the photographs apart, with the demo
// set's recordings, whose pitches are known.
void writeMixedMediaSet(const std::string& data) {
	MediaSetOptions options;
	options.fontSource = CHOIR_FONT_SOURCE;
	for (int voice = 0; voice < mediaVoiceCount; voice++) {
		for (int note = 0; note < mediaNotesPerVoice; note++) {
			options.leaveOut.insert(recordingName(voice, note));
		}
	}
	writeFixtureMediaSet(data, options);
	for (const auto& name : options.leaveOut) {
		fs::create_symlink(std::string(CHOIR_DEMO_DATA) + "/" + name, data + "/" + name);
	}
}

// JPEG moves a flat colour by a few steps; the fixture's colours lie at least 24 apart.
constexpr int colourTolerance = 10;

// The disk driver's file: interleaved stereo 32-bit floats, growing at the output's pace.
class DiskRecording {
public:
	explicit DiskRecording(std::string path) : path(std::move(path)) {}
	long frames() const {
		boost::system::error_code error;
		const auto size = fs::file_size(path, error);
		return error ? 0 : long(size / bytesPerFrame);
	}
	// Both channels averaged; the program pans every channel to the centre.
	std::vector<double> mono(long firstFrame, long count) const {
		std::vector<float> stereo(size_t(count) * 2);
		std::ifstream in(path, std::ios::binary);
		in.seekg(firstFrame * bytesPerFrame);
		in.read(reinterpret_cast<char*>(stereo.data()), std::streamsize(stereo.size() * sizeof(float)));
		std::vector<double> samples(static_cast<size_t>(count));
		for (size_t n = 0; n < samples.size(); n++) {
			samples[n] = (double(stereo[2 * n]) + stereo[2 * n + 1]) / 2;
		}
		return samples;
	}

private:
	std::string path;
};

// A stretch of sound with a Hann window applied, for Goertzel's single-frequency transform.
class SoundSegment {
public:
	explicit SoundSegment(const std::vector<double>& samples) : windowed(samples.size()) {
		const size_t n = samples.size();
		for (size_t i = 0; i < n; i++) {
			meanSquare += samples[i] * samples[i] / double(n);
			windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1)));
			windowedEnergy += windowed[i] * windowed[i];
		}
	}
	double rms() const { return std::sqrt(meanSquare); }

	// The strongest tone from below the lowest to above the highest note of the choir.
	// A coarse scan in steps of 0.5 %, then a fine one around its peak.
	double dominantFrequency() const {
		const double coarse = strongestTone(50, 2000, 1.005);
		return strongestTone(coarse / 1.005, coarse * 1.005, 1.0005);
	}

	// The share of the power that lies within 2 % of the frequency, and at least within the
	// window's main lobe (two bins) either side, so that the voices' slight vibrato stays inside.
	double toneShare(double frequency) const { return shareOfBins(binsNear(frequency)); }

	// The share of the power in the partials, up to the eighth, of these fundamentals: what
	// is left is any other sound, an old note that still sounds, for instance.
	double harmonicShare(const std::vector<double>& fundamentals) const {
		std::set<long> bins;
		for (double fundamental : fundamentals) {
			for (int partial = 1; partial <= 8; partial++) {
				const std::set<long> near = binsNear(partial * fundamental);
				bins.insert(near.begin(), near.end());
			}
		}
		return shareOfBins(bins);
	}

private:
	double strongestTone(double low, double high, double ratio) const {
		double best = low, bestPower = -1;
		for (double frequency = low; frequency <= high; frequency *= ratio) {
			const double power = transformPower(frequency);
			if (power > bestPower) {
				best = frequency;
				bestPower = power;
			}
		}
		return best;
	}

	double binWidth() const { return sampleRate / double(windowed.size()); }

	std::set<long> binsNear(double frequency) const {
		const double reach = std::max(0.02 * frequency, 2 * binWidth());
		std::set<long> bins;
		for (long k = long(std::ceil((frequency - reach) / binWidth())); k * binWidth() <= frequency + reach; k++) {
			bins.insert(k);
		}
		return bins;
	}

	double shareOfBins(const std::set<long>& bins) const {
		if (windowedEnergy == 0) {
			return 0;
		}
		double energy = 0;
		for (long k : bins) {
			energy += transformPower(double(k) * binWidth());
		}
		// The bins above zero carry half of the energy of a real signal.
		return 2 * energy / (double(windowed.size()) * windowedEnergy);
	}

	// |X(f)|², by Goertzel's recurrence.
	double transformPower(double frequency) const {
		const double coefficient = 2 * std::cos(2 * M_PI * frequency / sampleRate);
		double s1 = 0, s2 = 0;
		for (double x : windowed) {
			const double s = x + coefficient * s1 - s2;
			s2 = s1;
			s1 = s;
		}
		return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
	}

	std::vector<double> windowed;
	double meanSquare = 0;
	double windowedEnergy = 0;
};

struct Tone {
	int voice, note;
};
const std::vector<Tone> silence;
const std::optional<std::vector<Tone>> notListenedTo;

// One key press and what the player shows and sounds after it.
struct Step {
	const char* keys;
	std::array<int, mediaVoiceCount> photo; // the photograph shown in each column
	std::array<int, mediaVoiceCount> note;  // each column's marker row
	std::array<bool, mediaVoiceCount> on;   // the groups whose labels are opaque
	std::optional<std::vector<Tone>> sound; // the notes heard once the fades are over; unset: not listened to
};

// What differs between the screen and the step's picture; empty when it matches.
std::string pictureMismatch(const Picture& screen, const Step& step) {
	std::ostringstream differences;
	for (int voice = 0; voice < mediaVoiceCount; voice++) {
		const int x = markerLeft[voice];
		const Colour expected = fixturePhotoColour(voice, step.photo[voice]);
		// Inside the frame's window, clear of the labels.
		for (int y : {100, 900}) {
			const Colour seen = screen.at(photoSampleX(voice), y);
			if (!near(seen, expected, colourTolerance)) {
				differences << mediaVoiceName(voice) << ": photograph " << step.photo[voice] << " "
							<< describe(expected) << " expected, " << describe(seen) << " seen at y " << y << "; ";
			}
		}
		for (int note = 0; note < mediaNotesPerVoice; note++) {
			const bool marked = note == step.note[voice];
			// The marker's left end, left of its label, and its tip.
			const Colour body = screen.at(x + 3, noteRows[note]);
			const bool red = near(body, markerRed, colourTolerance) &&
				(!marked || near(screen.at(x + markerWidth + 5, noteRows[note]), markerRed, colourTolerance));
			if (red != marked) {
				differences << mediaVoiceName(voice) << ": " << (marked ? "no marker" : "a marker") << " at row "
							<< noteRows[note] << " " << describe(body) << "; ";
			}
		}
		// A label off the marker: opaque white covers some pixels fully; at alpha 130 none comes
		// near white over the fixture's photographs.
		const int labelRow = noteRows[(step.note[voice] + 3) % mediaNotesPerVoice];
		int whitest = 0;
		for (int y = labelRow - 12; y <= labelRow + 9; y++) {
			for (int lx = x + 7; lx < x + 70; lx++) {
				const Colour c = screen.at(lx, y);
				whitest = std::max(whitest, int(std::min({c.r, c.g, c.b})));
			}
		}
		if ((whitest >= 245) != step.on[voice]) {
			differences << mediaVoiceName(voice) << ": labels " << (step.on[voice] ? "opaque" : "translucent")
						<< " expected, whitest " << whitest << " at row " << labelRow << "; ";
		}
	}
	return differences.str();
}

// Takes screenshots until the step's picture shows, or returns the last difference at the deadline.
std::string waitForPicture(const Step& step, double timeoutSeconds = 30) {
	const auto deadline = deadlineAfter(timeoutSeconds);
	std::string mismatch;
	do {
		const Picture screen = screenshot();
		mismatch = screen.width >= screenWidth ? pictureMismatch(screen, step) : "no screenshot";
		if (!mismatch.empty()) {
			// Leave the X server to the program between the whole-screen reads.
			sleepSeconds(0.05);
		}
	} while (!mismatch.empty() && Clock::now() < deadline);
	return mismatch;
}

// Steady, the partials leave 1.5 % at most to the coding's noise, a little more where the
// playback turns round in the recording's fading end; an old note held at a fifth of the new
// one's volume takes 6 %.
constexpr double harmonicShareFloor = 0.95;

// What is wrong with a segment for the expected notes; empty when it sounds as it should.
std::string soundMismatch(const SoundSegment& segment, const std::vector<Tone>& tones) {
	std::ostringstream out;
	if (tones.empty()) {
		if (segment.rms() > 1e-4) {
			out << "silence expected, rms " << segment.rms();
		}
		return out.str();
	}
	std::vector<double> fundamentals;
	for (const Tone& tone : tones) {
		const double frequency = noteFrequency(tone.voice, tone.note);
		fundamentals.push_back(frequency);
		const double share = segment.toneShare(frequency);
		// A voice's fundamental carries two thirds of its power, its harmonics the rest; less
		// while the playback turns round in the recording's fading end.
		if (share < 0.3 / double(tones.size())) {
			out << frequency << " Hz carries " << share << " of the power; ";
		}
	}
	const double harmonicShare = segment.harmonicShare(fundamentals);
	if (harmonicShare < harmonicShareFloor) {
		out << "the expected notes' partials carry only " << harmonicShare << " of the power; ";
	}
	if (!out.str().empty()) {
		return out.str();
	}
	// The costlier scan last, once the expected notes are there.
	const double dominant = segment.dominantFrequency();
	for (const Tone& tone : tones) {
		if (std::abs(dominant / noteFrequency(tone.voice, tone.note) - 1) <= 0.02) {
			return "";
		}
	}
	return "dominant " + std::to_string(dominant) + " Hz";
}

std::string describeSound(const SoundSegment& segment, const std::vector<Tone>& tones) {
	std::ostringstream out;
	out << "rms " << segment.rms();
	if (!tones.empty()) {
		out << ", dominant " << segment.dominantFrequency() << " Hz";
	}
	std::vector<double> fundamentals;
	for (const Tone& tone : tones) {
		const double frequency = noteFrequency(tone.voice, tone.note);
		fundamentals.push_back(frequency);
		out << ", " << frequency << " Hz share " << segment.toneShare(frequency);
	}
	if (!tones.empty()) {
		out << ", partials' share " << segment.harmonicShare(fundamentals);
	}
	return out.str();
}

// Slides a window over what was recorded after the key, from the press on, until two windows in
// a row sound as expected at the same level: the fade is over and the sound stays. Reports how
// long that took.
std::string waitForSound(
	const DiskRecording& recording, long pressFrame, const std::vector<Tone>& tones, double timeoutSeconds = 60) {
	const auto deadline = deadlineAfter(timeoutSeconds);
	std::optional<SoundSegment> last;
	std::string mismatch;
	for (long start = pressFrame; Clock::now() < deadline;) {
		if (recording.frames() < start + 2 * analysisFrames) {
			sleepSeconds(0.1);
			continue;
		}
		const SoundSegment first(recording.mono(start, analysisFrames));
		last = first;
		mismatch = soundMismatch(first, tones);
		if (mismatch.empty()) {
			last.emplace(recording.mono(start + analysisFrames, analysisFrames));
			mismatch = soundMismatch(*last, tones);
			// A level that still climbs in steps, frame by frame, is a fade not yet over.
			if (mismatch.empty() && std::abs(last->rms() - first.rms()) > 0.03 * first.rms()) {
				mismatch = "level still changing";
			}
			if (mismatch.empty()) {
				std::cout << "    settled " << std::lround(double(start - pressFrame) / sampleRate * 1000)
						  << " ms of output after the key; " << describeSound(*last, tones) << "\n";
				return "";
			}
		}
		start += analysisFrames / 10;
	}
	return last ? mismatch + " (" + describeSound(*last, tones) + ")" : "nothing recorded after the key";
}
} // namespace

TEST(EndToEnd, KeysChangeThePictureAndTheSound) {
	const auto startTime = Clock::now();
	PlayerFolder folder;
	writeMixedMediaSet(folder.data());
	const std::string recordingPath = folder.top() + "/output.raw";
	XvfbServer server(screenWidth, screenHeight);
	ASSERT_TRUE(server.running());
	const auto program = folder.start({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recordingPath});
	const unsigned long window = waitForWindowOf(program->processId(), 120);
	ASSERT_NE(window, 0u) << program->errorsSoFar();
	// A key sent before the window has the focus is lost.
	xdotool("windowfocus --sync " + std::to_string(window));
	ASSERT_TRUE(waitForScreenColour(*program, 960, 540, fixturePanelColour())) << "no start panel";
	std::cout << "start panel after " << millisecondsSince(startTime) << " ms\n";

	const DiskRecording recording(recordingPath);
	// Notes: 0 "Sol" to 6 "Fa#". A sounding group shows photograph note + 1, plus 8 in the
	// other photo set; a silent group 0 or 8. A wrap flips the photo set.
	const Step steps[] = {
		{"j", {1, 0, 0}, {0, 0, 0}, {true, false, false}, std::vector<Tone>{{0, 0}}},
		{"q", {2, 0, 0}, {1, 0, 0}, {true, false, false}, std::vector<Tone>{{0, 1}}},
		{"k", {2, 1, 0}, {1, 0, 0}, {true, true, false}, std::vector<Tone>{{0, 1}, {1, 0}}},
		{"k", {2, 0, 0}, {1, 0, 0}, {true, false, false}, std::vector<Tone>{{0, 1}}},
		{"j", {0, 0, 0}, {1, 0, 0}, {false, false, false}, silence},
		{"l", {0, 0, 1}, {1, 0, 0}, {false, false, true}, notListenedTo},
		{"e", {0, 0, 2}, {1, 0, 1}, {false, false, true}, notListenedTo},
		{"e", {0, 0, 3}, {1, 0, 2}, {false, false, true}, notListenedTo},
		{"e", {0, 0, 4}, {1, 0, 3}, {false, false, true}, notListenedTo},
		{"e", {0, 0, 5}, {1, 0, 4}, {false, false, true}, notListenedTo},
		{"e", {0, 0, 6}, {1, 0, 5}, {false, false, true}, notListenedTo},
		{"e", {0, 0, 7}, {1, 0, 6}, {false, false, true}, std::vector<Tone>{{2, 6}}},
		{"e", {0, 0, 9}, {1, 0, 0}, {false, false, true}, std::vector<Tone>{{2, 0}}},
		{"e", {0, 0, 10}, {1, 0, 1}, {false, false, true}, notListenedTo},
		{"d", {0, 0, 9}, {1, 0, 0}, {false, false, true}, notListenedTo},
		{"d", {0, 0, 7}, {1, 0, 6}, {false, false, true}, notListenedTo},
		{"a", {0, 0, 7}, {0, 0, 6}, {false, false, true}, notListenedTo},
		{"a", {8, 0, 7}, {6, 0, 6}, {false, false, true}, notListenedTo},
		{"j", {15, 0, 7}, {6, 0, 6}, {true, false, true}, std::vector<Tone>{{0, 6}, {2, 6}}},
		{"l", {15, 0, 0}, {6, 0, 6}, {true, false, false}, std::vector<Tone>{{0, 6}}},
		{"s", {15, 8, 0}, {6, 6, 6}, {true, false, false}, notListenedTo},
	};
	int index = 0;
	for (const Step& step : steps) {
		SCOPED_TRACE("step " + std::to_string(++index) + ", key " + step.keys);
		std::cout << "step " << index << ", key " << step.keys << "\n";
		const long pressFrame = recording.frames();
		const auto pressTime = Clock::now();
		xdotool(std::string("key ") + step.keys);
		const std::string mismatch = waitForPicture(step);
		ASSERT_EQ(mismatch, "");
		std::cout << "    picture after " << millisecondsSince(pressTime) << " ms\n";
		if (step.sound) {
			EXPECT_EQ(waitForSound(recording, pressFrame, *step.sound), "");
		}
	}

	xdotool("key Escape");
	const ProgramResult result = program->wait(60);
	EXPECT_EQ(result.exitStatus, 0);
	EXPECT_EQ(logLinesOf(result.out), std::vector<std::string>{});
	EXPECT_EQ(logLinesOf(result.err), std::vector<std::string>{});
}
