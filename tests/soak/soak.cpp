// The player soaked: a seeded random stream of its nine keys (taps, bursts between frames,
// held note keys that auto-repeat) for some minutes under an X server of its own, with SDL's
// disk driver recording what it plays. Every minute the picture must agree with the keys, a held
// note key must repeat, one more toggle must show, and the resident memory must not have grown
// since the first minute; at the end Escape must exit with status 0 and the recording must hold
// no missed or repeated buffer. Each check waits for the picture it expects, within a bound
// stretched by the suite's factor, and says what it saw when it fails.
//   soak [--minutes N] [--seed S]
// The last line gives the figures; the exit status is 0 when every check held.

#include "files.h"
#include "layout.h"
#include "mediaSet.h"
#include "pictures.h"
#include "processes.h"
#include "waits.h"
#include "xServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

const char* const nextNoteKeys = "qwe";
const char* const previousNoteKeys = "asd";
const char* const voiceToggleKeys = "jkl";
const int colourTolerance = 12;

// The disk driver writes what the callback made: 44 100 frames a second of two 32-bit floats,
// in buffers of 1024 frames.
const double bytesPerSecond = 44100.0 * 8;
const size_t bufferBytes = 1024 * 8;
// Exact zeros in the mix while a voice sounds: the recordings' own content never holds a run
// this long, so such a run is output that the mixer did not produce.
const size_t gapFrames = 256;
// A voice switched on sounds for certain once the player has taken the key, its recording has
// started and left its attack: 0.3 s on an idle machine; a busy one draws its frames, and so takes
// the keys between them, later.
const double soundingAfter = generousSeconds(0.3);
// The output keeps pace with time, 0.9 of it at least on an idle machine; a busy one holds the
// output's thread up, by no more than the suite's factor.
const double slowestRate = 0.9 / generousSeconds(1);

struct Figures {
	int presses = 0;
	int holds = 0;
	int bursts = 0;
	int checks = 0;
	int holdChecks = 0;
	int failedChecks = 0;
	std::vector<long> rssKilobytes; // one a minute
	uint64_t audioBytes = 0;
	double expectedAudioBytes = 0;
	double steadyRate = 0;
	int gaps = 0;
	int repeats = 0;
	int exitStatus = -1;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

uint64_t fileSize(const std::string& path) {
	struct stat info {};
	return stat(path.c_str(), &info) == 0 ? uint64_t(info.st_size) : 0;
}

// Which voices the keys have switched on, and when: what the recording is checked against.
class VoiceModel {
public:
	// The key was sent between the two moments: a voice is on from the later, off from the earlier.
	void toggle(int voice, double sentFrom, double sentBy) {
		on[voice] = !on[voice];
		if (on[voice]) {
			intervals.push_back({voice, sentBy, 1e300});
		} else {
			for (auto& interval : intervals) {
				if (interval.voice == voice && interval.end > 1e299) {
					interval.end = sentFrom;
				}
			}
		}
	}
	bool isOn(int voice) const { return on[voice]; }
	// After a press that went astray the state is taken from the screen, and the time since
	// the last check, when the state was not known, is left out of the recording's check.
	void correct(int voice, bool seenOn, double lastCheck, double time) {
		if (seenOn != on[voice]) {
			toggle(voice, time, time);
			unknown.push_back({voice, lastCheck, time});
		}
	}
	// Some voice was on from well before the time until it.
	bool surelySounding(double time) const {
		for (const auto& interval : unknown) {
			if (interval.start <= time && time <= interval.end) {
				return false;
			}
		}
		for (const auto& interval : intervals) {
			if (interval.start + soundingAfter <= time && time <= interval.end) {
				return true;
			}
		}
		return false;
	}

private:
	struct Interval {
		int voice;
		double start, end;
	};
	bool on[mediaVoiceCount] = {false, false, false};
	std::vector<Interval> intervals;
	std::vector<Interval> unknown;
};

// The file's length at moments of the run, to place a byte of the recording in time.
class AudioTimeline {
public:
	void add(double time, uint64_t bytes) {
		if (bytes > 0) {
			samples.push_back({time, double(bytes)});
		}
	}
	double timeOf(double offset) const {
		if (samples.size() < 2) {
			return 0;
		}
		size_t next = 1;
		while (next + 1 < samples.size() && samples[next].bytes < offset) {
			++next;
		}
		const Sample& a = samples[next - 1];
		const Sample& b = samples[next];
		return a.time + (offset - a.bytes) * (b.time - a.time) / std::max(b.bytes - a.bytes, 1.0);
	}
	double steadyRate() const {
		if (samples.size() < 2) {
			return 0;
		}
		return (samples.back().bytes - samples.front().bytes) / (samples.back().time - samples.front().time) / 8;
	}

private:
	struct Sample {
		double time, bytes;
	};
	std::vector<Sample> samples;
};

// Keys as xdotool command lines: a second of them, or fewer up to the first step that toggles a
// voice, which is sent as a line of its own so that the moment of its toggles is measured.
struct KeyChunk {
	std::string arguments;
	std::string toggleStep; // empty when no step toggles
	std::vector<int> toggles;
	double plannedSeconds = 0;
};

// Presses of one key must stay apart: the window library drops a press that bears the same
// server time as the one before of that key, taking it for an input method's duplicate, and a
// busy server stamps presses that arrive together alike. Only the toggle keys matter: the
// voices' on/off state must stay known.
const double toggleSpacing = 0.15;

class KeyStream {
public:
	explicit KeyStream(unsigned seed) : random(seed) {}

	KeyChunk next(Figures& figures) {
		KeyChunk chunk;
		std::ostringstream line;
		if (pendingPause > 0) {
			pause(line, chunk, pendingPause);
			pendingPause = 0;
		}
		while (chunk.plannedSeconds < 1.0 && chunk.toggles.empty()) {
			std::string keys = readyKeys(chunk);
			std::shuffle(keys.begin(), keys.end(), random);
			const double kind = uniform(0, 1);
			if (kind < 0.95) {
				// Several different keys struck at once reach the program between two frames.
				const size_t count = kind < 0.8 ? 1 : size_t(uniform(2, 6));
				std::string step = " key --delay 0";
				for (size_t i = 0; i < count; ++i) {
					step += std::string(" ") + keys[i];
					press(chunk, keys[i]);
				}
				figures.presses += int(count);
				figures.bursts += count > 1;
				const double seconds = count > 1 ? 0.02 * double(count) + uniform(0, 0.02) : uniform(0.02, 0.04);
				if (chunk.toggles.empty()) {
					line << step;
					pause(line, chunk, seconds);
				} else {
					// Its pause opens the next chunk.
					chunk.toggleStep = step;
					pendingPause = seconds;
				}
			} else {
				// Held past the server's auto-repeat delay, so that it repeats. Only note keys are
				// held; the toggle keys do not repeat on the soak's server (see main), since a
				// repeated toggle would leave the voices' state unknown.
				const char key = noteKeys[size_t(uniform(0, double(noteKeys.size())))];
				line << " keydown " << key;
				pause(line, chunk, uniform(0.7, 1.5));
				line << " keyup " << key;
				figures.presses++;
				figures.holds++;
			}
		}
		plannedClock += chunk.plannedSeconds;
		chunk.arguments = line.str();
		return chunk;
	}

	int voice() { return int(uniform(0, mediaVoiceCount)); }

private:
	double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
	// Every note key, and the toggle keys not pressed within the spacing.
	std::string readyKeys(const KeyChunk& chunk) const {
		std::string keys = noteKeys;
		for (int voice = 0; voice < mediaVoiceCount; ++voice) {
			if (plannedClock + chunk.plannedSeconds - lastToggle[voice] >= toggleSpacing) {
				keys += voiceToggleKeys[voice];
			}
		}
		return keys;
	}
	void press(KeyChunk& chunk, char key) {
		const char* toggle = std::char_traits<char>::find(voiceToggleKeys, 3, key);
		if (toggle) {
			const int voice = int(toggle - voiceToggleKeys);
			chunk.toggles.push_back(voice);
			lastToggle[voice] = plannedClock + chunk.plannedSeconds;
		}
	}
	static void pause(std::ostringstream& line, KeyChunk& chunk, double seconds) {
		line << " sleep " << seconds;
		chunk.plannedSeconds += seconds;
	}

	const std::string noteKeys = std::string(nextNoteKeys) + previousNoteKeys;
	double plannedClock = 0;
	double pendingPause = 0;
	double lastToggle[mediaVoiceCount] = {-1, -1, -1};
	std::mt19937 random;
};

// The photograph that a column shows, told by its fixture colour; -1 when none matches.
int photoShown(const Picture& shot, int voice) {
	const Colour seen = shot.at(photoSampleX(voice), photoSampleY);
	for (int photo = 0; photo < mediaPhotosPerVoice; ++photo) {
		if (near(seen, fixturePhotoColour(voice, photo), colourTolerance)) {
			return photo;
		}
	}
	return -1;
}

// The note whose photograph a column shows, 0 to 6; -1 for a silent photograph or none.
int noteShown(const Picture& shot, int voice) {
	const int photo = photoShown(shot, voice);
	return photo < 0 || photo % 8 == 0 ? -1 : photo % 8 - 1;
}

// What the screen shows of every column, for a failed check's line.
std::string described(const Picture& shot) {
	if (shot.width < 1920 || shot.height < 1080) {
		return "a screen of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
	}
	std::ostringstream text;
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		text << (voice ? "; " : "") << "voice " << voice << " photograph " << photoShown(shot, voice) << ", marker at";
		int markers = 0;
		for (const int row : noteRows) {
			if (near(shot.at(markerLeft[voice] + 33, row - 16), markerRed, colourTolerance)) {
				text << " row " << row;
				markers++;
			}
		}
		text << (markers ? "" : " no row");
	}
	return text.str();
}

// The column agrees with the voice's state: a silent voice shows photograph 0 or 8, a sounding
// one a note's photograph with the marker at that note's row.
bool columnAgrees(const Picture& shot, int voice, bool on, std::string& why) {
	std::ostringstream reason;
	if (shot.width < 1920 || shot.height < 1080) {
		why = "the screen could not be read";
		return false;
	}
	const int photo = photoShown(shot, voice);
	if (photo < 0) {
		reason << "voice " << voice << " shows no photograph of its own";
	} else if ((photo % 8 != 0) != on) {
		reason << "voice " << voice << " shows photograph " << photo << " while " << (on ? "on" : "off");
	} else if (on) {
		const int row = noteRows[photo % 8 - 1];
		if (!near(shot.at(markerLeft[voice] + 33, row - 16), markerRed, colourTolerance)) {
			reason << "voice " << voice << " shows photograph " << photo << " without the marker at row " << row;
		}
	}
	why = reason.str();
	return why.empty();
}

bool everyColumnAgrees(const Picture& shot, const VoiceModel& model) {
	std::string why;
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		if (!columnAgrees(shot, voice, model.isOn(voice), why)) {
			return false;
		}
	}
	return true;
}

// Sends keys that toggle the voices and records the toggles between the moments before and after.
void sendToggles(
	const std::string& arguments, const std::vector<int>& voices, VoiceModel& model, Clock::time_point start) {
	const double sentFrom = secondsSince(start);
	xdotool(arguments);
	const double sentBy = secondsSince(start);
	for (const int voice : voices) {
		model.toggle(voice, sentFrom, sentBy);
	}
}

// Bounds for the checks' waits, on an idle machine; a check that holds ends its wait at once.
const double pictureSeconds = 10;

// The minute's check: the picture agrees with the keys, a sounding voice's held next-note key
// carries its marker past the next note (it repeats), and one more toggle changes the picture as
// it should. Returns the time of the check.
double checkPicture(KeyStream& stream, VoiceModel& model, double lastCheck, Clock::time_point start, Figures& figures) {
	auto fail = [&](const std::string& why, const Picture& seen) {
		figures.failedChecks++;
		std::cout << "soak: picture check failed: " << why << "; seen: " << described(seen) << std::endl;
	};
	figures.checks++;
	const double now = secondsSince(start);
	Picture before = screenshotWhen([&](const Picture& p) { return everyColumnAgrees(p, model); }, pictureSeconds);
	std::string why;
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		if (!columnAgrees(before, voice, model.isOn(voice), why)) {
			fail(why, before);
			const int photo = before.width > 0 ? photoShown(before, voice) : -1;
			if (photo < 0) {
				return now;
			}
			model.correct(voice, photo % 8 != 0, lastCheck, now);
		}
	}

	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		const int noteBefore = noteShown(before, voice);
		if (noteBefore < 0) {
			continue;
		}
		const std::string key(1, nextNoteKeys[voice]);
		xdotool("keydown " + key);
		const Picture held = screenshotWhen(
			[&](const Picture& p) {
				const int note = noteShown(p, voice);
				return note >= 0 && note != noteBefore && note != (noteBefore + 1) % 7;
			},
			pictureSeconds);
		xdotool("keyup " + key);
		figures.holdChecks++;
		figures.presses++;
		const int noteHeld = noteShown(held, voice);
		if (noteHeld < 0 || noteHeld == noteBefore || noteHeld == (noteBefore + 1) % 7) {
			fail("holding voice " + std::to_string(voice) + "'s next-note key from note " + std::to_string(noteBefore) +
					" did not carry it past the next note",
				held);
		}
		before = screenshotWhen([&](const Picture& p) { return everyColumnAgrees(p, model); }, pictureSeconds);
		break;
	}

	const int voice = stream.voice();
	sendToggles(std::string("key ") + voiceToggleKeys[voice], {voice}, model, start);
	figures.presses++;
	const Picture after =
		screenshotWhen([&](const Picture& p) { return p != before && columnAgrees(p, voice, model.isOn(voice), why); },
			pictureSeconds);
	if (after == before) {
		fail("the picture did not change after a toggle of voice " + std::to_string(voice), after);
	} else if (!columnAgrees(after, voice, model.isOn(voice), why)) {
		fail(why + " after its toggle", after);
	}
	return now;
}

// Reads the recording buffer by buffer: runs of exact zeros while a voice surely sounds, and
// buffers that repeat the one before.
void checkRecording(const std::string& path, const AudioTimeline& timeline, const VoiceModel& model, Figures& figures) {
	std::ifstream in(path, std::ios::binary);
	std::vector<float> buffer(bufferBytes / sizeof(float));
	std::vector<float> previous;
	uint64_t offset = 0;
	size_t zeroRun = 0;
	bool runSounding = false;
	while (in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(bufferBytes)) || in.gcount() > 0) {
		const size_t frames = size_t(in.gcount()) / 8;
		const bool sounding = model.surelySounding(timeline.timeOf(double(offset)));
		bool silent = true;
		for (size_t frame = 0; frame < frames; ++frame) {
			if (buffer[2 * frame] == 0.0f && buffer[2 * frame + 1] == 0.0f) {
				if (zeroRun++ == 0) {
					runSounding = sounding;
				}
			} else {
				silent = false;
				if (zeroRun >= gapFrames && runSounding && sounding) {
					if (figures.gaps++ < 5) {
						std::cout << "soak: gap of " << zeroRun << " frames ending at "
								  << timeline.timeOf(double(offset + 8 * frame)) << " s" << std::endl;
					}
				}
				zeroRun = 0;
			}
		}
		if (!silent && frames * 8 == bufferBytes && buffer == previous) {
			figures.repeats++;
		}
		previous = buffer;
		offset += uint64_t(in.gcount());
	}
	figures.audioBytes = offset;
}

bool holds(const Figures& figures) {
	const long baseline = figures.rssKilobytes.empty() ? 0 : figures.rssKilobytes.front();
	const long tolerance = std::max(8192L, baseline / 50);
	for (long rss : figures.rssKilobytes) {
		if (rss < 0 || rss > baseline + tolerance) {
			return false;
		}
	}
	const double rateRatio = figures.steadyRate / 44100;
	return figures.failedChecks == 0 && figures.checks > 0 && figures.gaps == 0 && figures.repeats == 0 &&
		rateRatio > slowestRate && rateRatio < 1.05 && figures.exitStatus == 0;
}

void printFigures(const Figures& figures, int minutes, unsigned seed, bool passed) {
	std::ostringstream rss;
	for (size_t i = 0; i < figures.rssKilobytes.size(); ++i) {
		rss << (i ? "," : "") << figures.rssKilobytes[i];
	}
	const long growth = figures.rssKilobytes.empty()
		? 0
		: *std::max_element(figures.rssKilobytes.begin(), figures.rssKilobytes.end()) - figures.rssKilobytes.front();
	char line[1024];
	std::snprintf(line, sizeof line,
		"soak %s: minutes %d seed %u presses %d (bursts %d, holds %d) picture checks %d (with a held key %d) failed %d "
		"rss_kB per minute %s growth after minute 1 %ld kB; audio %llu bytes, run x 352800 = %.0f (ratio %.4f), "
		"steady rate %.1f frames/s (%.4f of 44100), gaps %d, repeated buffers %d; exit status %d",
		passed ? "PASSED" : "FAILED", minutes, seed, figures.presses, figures.bursts, figures.holds, figures.checks,
		figures.holdChecks, figures.failedChecks, rss.str().c_str(), growth,
		static_cast<unsigned long long>(figures.audioBytes), figures.expectedAudioBytes,
		figures.expectedAudioBytes > 0 ? double(figures.audioBytes) / figures.expectedAudioBytes : 0,
		figures.steadyRate, figures.steadyRate / 44100, figures.gaps, figures.repeats, figures.exitStatus);
	std::cout << line << std::endl;
}
} // namespace

int main(int argc, char** argv) {
	int minutes = 2;
	unsigned seed = 1;
	for (int i = 1; i < argc; i += 2) {
		const std::string option = argv[i];
		if (option == "--minutes" && i + 1 < argc) {
			minutes = std::max(1, std::atoi(argv[i + 1]));
		} else if (option == "--seed" && i + 1 < argc) {
			seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
		} else {
			std::cerr << "usage: soak [--minutes N] [--seed S]\n";
			return 2;
		}
	}

	PlayerFolder folder;
	MediaSetOptions media;
	media.fontSource = CHOIR_FONT_SOURCE;
	// Long enough that ping-pong playback turns well inside the attack and release.
	media.recordingSeconds = 8;
	writeFixtureMediaSet(folder.data(), media);
	const std::string audioPath = folder.top() + "/output.raw";

	XvfbServer server(1920, 1080);
	// The server's auto-repeat on, as on a desktop, so that held note keys repeat; but not for the
	// toggle keys, whose press and release a busy machine can hold apart past the repeat delay.
	if (!setKeyRepeat(true) || !setKeyRepeatOf(voiceToggleKeys, false)) {
		std::cout << "soak: the server's key auto-repeat could not be set" << std::endl;
		return 1;
	}
	Figures figures;
	const auto start = Clock::now();
	auto program = folder.start({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioPath});
	if (!waitForScreenColour(*program, 960, 540, fixturePanelColour(), 120)) {
		std::cout << "soak: the start panel never showed\n" << program->errorsSoFar() << std::endl;
		printFigures(figures, minutes, seed, false);
		return 1;
	}

	// The minutes count from the first frame: on a busy machine start-up alone can take one.
	const double firstFrame = secondsSince(start);
	double lastCheck = firstFrame;
	KeyStream stream(seed);
	VoiceModel model;
	AudioTimeline timeline;
	for (int minute = 1; minute <= minutes && !program->hasExited(); ++minute) {
		const double minuteEnd = firstFrame + 60.0 * minute;
		while (secondsSince(start) < minuteEnd && !program->hasExited()) {
			const KeyChunk chunk = stream.next(figures);
			if (!chunk.arguments.empty()) {
				xdotool(chunk.arguments);
			}
			if (!chunk.toggleStep.empty()) {
				sendToggles(chunk.toggleStep, chunk.toggles, model, start);
			}
			timeline.add(secondsSince(start), fileSize(audioPath));
		}
		lastCheck = checkPicture(stream, model, lastCheck, start, figures);
		figures.rssKilobytes.push_back(residentKilobytes(program->processId()));
		timeline.add(secondsSince(start), fileSize(audioPath));
		std::cout << "soak: minute " << minute << " rss " << figures.rssKilobytes.back() << " kB, presses "
				  << figures.presses << ", failed checks " << figures.failedChecks << std::endl;
	}

	xdotool("key Escape");
	const ProgramResult result = program->wait(60);
	figures.exitStatus = result.exitStatus;
	figures.expectedAudioBytes = secondsSince(start) * bytesPerSecond;
	figures.steadyRate = timeline.steadyRate();
	checkRecording(audioPath, timeline, model, figures);
	if (result.exitStatus != 0) {
		std::cout << "soak: the player ended with status " << result.exitStatus << ", signal " << result.termSignal
				  << "\n"
				  << result.err << std::endl;
	}
	const bool passed = holds(figures);
	printFigures(figures, minutes, seed, passed);
	return passed ? 0 : 1;
}
