// The player under faults from outside: termination signals during set-up, during the frames
// and twice in a row, a close request, the media folder gone after set-up, no audio device,
// no display. Each run ends as the lifecycle says, or goes on, and never crashes.

#include "audioWriter.h"
#include "files.h"
#include "layout.h"
#include "mediaLines.h"
#include "mediaSet.h"
#include "pictures.h"
#include "processes.h"
#include "waits.h"
#include "xServer.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {
namespace fs = boost::filesystem;

const std::string panelLine = imageLine(startPanelName);
const std::string lastPhotoLine = imageLine(photoName(2, 15));
const std::string noDisplayLine =
	"[ error ] ofAppGLFWWindow: couldn't init GLFW: X11: The DISPLAY environment variable is missing";

// fixture: the small set, whole, with the font. slowSetUp: every recording a link to one long
// one, so that set-up takes seconds; without the start panel, whose error line tells that
// set-up has begun and whose per-frame warning would tell that a frame was drawn, and without
// the last photograph, whose line tells that set-up ran to its end.
enum class Media {
	fixture,
	slowSetUp
};

struct PlayerRun {
	PlayerFolder& folder;
	RunningProgram& program;
	std::string audioPath;
};

struct Fault {
	const char* name;
	Media media;
	std::vector<std::string> environment;
	std::function<void(PlayerRun&)> act;
	int exitStatus; // -1 when the process is to be killed by termSignal
	int termSignal;
	std::vector<std::string> errorLines;  // the kit's lines on standard error, exactly
	std::vector<std::string> outputLines; // on standard output; an entry ending in '*' is a prefix
};

void writeSlowSetUp(const std::string& data) {
	MediaSetOptions options;
	options.fontSource = CHOIR_FONT_SOURCE;
	options.leaveOut = {startPanelName, photoName(2, 15)};
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		for (int note = 0; note < mediaNotesPerVoice; ++note) {
			options.leaveOut.insert(recordingName(voice, note));
		}
	}
	writeFixtureMediaSet(data, options);
	const std::string longRecording = data + "/../long.mp3";
	writeRecording(longRecording, AudioFormat::mp3, synthesiseVoiceTone(220, 30, 44100, 2), 44100, 2);
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		for (int note = 0; note < mediaNotesPerVoice; ++note) {
			fs::create_symlink(fs::canonical(longRecording), data + "/" + recordingName(voice, note));
		}
	}
}

void waitForFirstFrame(PlayerRun& run) {
	ASSERT_TRUE(waitForScreenColour(run.program, 960, 540, fixturePanelColour())) << run.program.errorsSoFar();
}

// The termination signals whose handler the process has in place (SigCgt in /proc).
uint64_t caughtSignals(pid_t pid) {
	const std::string caught = processStatusField(pid, "SigCgt");
	return caught.empty() ? 0 : std::stoull(caught, nullptr, 16);
}

uint64_t signalBit(int signalNumber) { return uint64_t(1) << (signalNumber - 1); }

// Signals sent while set-up runs, each once the one before has been handled: the handler gives
// every termination signal back its default action, so a later one meets that.
std::function<void(PlayerRun&)> signalDuringSetUp(std::vector<int> signalNumbers) {
	return [signalNumbers](PlayerRun& run) {
		ASSERT_TRUE(run.program.waitForOutput(panelLine, 60)) << run.program.errorsSoFar();
		const pid_t pid = run.program.processId();
		run.program.signal(signalNumbers[0]);
		while (!run.program.hasExited() && (caughtSignals(pid) & signalBit(signalNumbers[0]))) {
			sleepSeconds(0.001);
		}
		ASSERT_EQ(run.program.errorsSoFar().find(lastPhotoLine), std::string::npos) << "set-up ended before the signal";
		for (int each : {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT}) {
			EXPECT_EQ(caughtSignals(pid) & signalBit(each), 0u) << each;
		}
		for (size_t i = 1; i < signalNumbers.size(); ++i) {
			run.program.signal(signalNumbers[i]);
		}
	};
}

std::function<void(PlayerRun&)> signalDuringFrames(int signalNumber) {
	return [signalNumber](PlayerRun& run) {
		waitForFirstFrame(run);
		sleepSeconds(0.3);
		run.program.signal(signalNumber);
	};
}

// Files under the folder that the process still holds open.
std::vector<std::string> heldMedia(pid_t pid, const std::string& folder) {
	std::vector<std::string> held;
	const std::string proc = "/proc/" + std::to_string(pid);
	for (const auto& entry : fs::directory_iterator(proc + "/fd")) {
		boost::system::error_code error;
		const std::string target = fs::read_symlink(entry.path(), error).string();
		if (target.compare(0, folder.size(), folder) == 0) {
			held.push_back(target);
		}
	}
	return held;
}

bool soundsInTheLast(const std::string& audioPath, double seconds) {
	const std::string audio = readFile(audioPath);
	const size_t bytes = std::min(audio.size(), size_t(seconds * 44100 * 8)) / 4 * 4;
	const float* samples = reinterpret_cast<const float*>(audio.data() + audio.size() - bytes);
	return std::any_of(samples, samples + bytes / 4, [](float sample) { return sample != 0.0f; });
}

// Nothing is read after set-up: with the folder gone, a voice switched on still sounds and
// shows its photograph, and nothing is logged.
void removeTheMediaThenPlay(PlayerRun& run) {
	waitForFirstFrame(run);
	const std::string data = fs::canonical(run.folder.data()).string();
	EXPECT_EQ(heldMedia(run.program.processId(), data), std::vector<std::string>{});
	fs::remove_all(data);
	xdotool("key j");
	xdotool("key q");
	EXPECT_TRUE(waitForScreenColour(run.program, photoSampleX(0), photoSampleY, fixturePhotoColour(0, 2), 20));
	EXPECT_TRUE(becomesTrue([&] { return soundsInTheLast(run.audioPath, 0.3); }, 10));
	xdotool("key Escape");
}

void escapeOnceDrawing(PlayerRun& run) {
	waitForFirstFrame(run);
	xdotool("key Escape");
}

const Fault faults[] = {
	{"SigtermDuringSetUp", Media::slowSetUp, {}, signalDuringSetUp({SIGTERM}), 0, 0, {panelLine, lastPhotoLine}, {}},
	{"SighupDuringSetUp", Media::slowSetUp, {}, signalDuringSetUp({SIGHUP}), 0, 0, {panelLine, lastPhotoLine}, {}},
	{"SigintDuringFrames", Media::fixture, {}, signalDuringFrames(SIGINT), 0, 0, {}, {}},
	{"SigtermDuringFrames", Media::fixture, {}, signalDuringFrames(SIGTERM), 0, 0, {}, {}},
	{"SigquitDuringFrames", Media::fixture, {}, signalDuringFrames(SIGQUIT), 0, 0, {}, {}},
	{"SigabrtDuringFrames", Media::fixture, {}, signalDuringFrames(SIGABRT), 0, 0, {}, {}},
	// The first signal restores the default handling, so the second ends the process at once.
	{"SigtermThenSigint", Media::slowSetUp, {}, signalDuringSetUp({SIGTERM, SIGINT}), -1, SIGINT, {panelLine}, {}},
	{"SigtermTwice", Media::slowSetUp, {}, signalDuringSetUp({SIGTERM, SIGTERM}), -1, SIGTERM, {panelLine}, {}},
	{"CloseRequest", Media::fixture, {},
		[](PlayerRun& run) {
			waitForFirstFrame(run);
			sendCloseRequest(waitForWindowOf(run.program.processId()));
		},
		0, 0, {}, {}},
	{"MediaFolderGoneAfterSetUp", Media::fixture, {}, removeTheMediaThenPlay, 0, 0, {}, {}},
	// SDL's audio starts before the window; its failure is told, with SDL's reason, at the first load.
	{"NoAudioDevice", Media::fixture, {"SDL_AUDIODRIVER=nonexistent"}, escapeOnceDrawing, 0, 0, {},
		{"[warning] ofSoundDevice: no audio output could be opened (Audio target 'nonexistent' not available); "
		 "playing silently"}},
	{"NoDisplay", Media::fixture, {"DISPLAY=", "WAYLAND_DISPLAY="}, [](PlayerRun&) {}, 1, 0, {noDisplayLine}, {}},
};

void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected, const char* stream) {
	SCOPED_TRACE(stream);
	ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
	for (size_t i = 0; i < expected.size(); ++i) {
		const std::string& want = expected[i];
		if (!want.empty() && want.back() == '*') {
			EXPECT_EQ(actual[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
		} else {
			EXPECT_EQ(actual[i], want);
		}
	}
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class Faults : public ::testing::TestWithParam<Fault> {};
} // namespace

TEST_P(Faults, EndAsTheLifecycleSaysOrGoOn) {
	const Fault& fault = GetParam();
	XvfbServer server(1920, 1080);
	PlayerFolder folder;
	if (fault.media == Media::slowSetUp) {
		writeSlowSetUp(folder.data());
	} else {
		writeFixtureMediaSet(folder.data(), {CHOIR_FONT_SOURCE, 0, {}});
	}
	const std::string audioPath = folder.top() + "/output.raw";
	std::vector<std::string> environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioPath};
	environment.insert(environment.end(), fault.environment.begin(), fault.environment.end());
	auto program = folder.start(environment);
	PlayerRun run{folder, *program, audioPath};
	fault.act(run);
	const ProgramResult result = program->wait(60);
	ASSERT_FALSE(result.timedOut) << result.err;
	EXPECT_EQ(result.exitStatus, fault.exitStatus) << result.err;
	EXPECT_EQ(result.termSignal, fault.termSignal);
	expectLines(logLinesOf(result.err), fault.errorLines, "standard error");
	expectLines(logLinesOf(result.out), fault.outputLines, "standard output");
}

INSTANTIATE_TEST_SUITE_P(Player, Faults, ::testing::ValuesIn(faults),
	[](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

namespace {
// The lines of a medium that failed to load, as the kit writes them for any failure.
bool isMediumFailureLine(const std::string& line) {
	for (const char* prefix : {"[ error ] ofImage: loadImage(): couldn't load image from \"\"",
			 "[ error ] ofFmodSoundPlayer: loadSound(): could not load \"",
			 "[ error ] ofTrueTypeFont: loadFontFace(): couldn't create new face for \"\"",
			 "[ error ] ofTrueTypeFont: drawString(): font not allocated"}) {
		if (line.rfind(prefix, 0) == 0) {
			return true;
		}
	}
	return false;
}

// The player started under a limit on its address space (ulimit -v, in KiB); no limit for 0.
std::unique_ptr<RunningProgram> startLimited(const PlayerFolder& folder, long limitKiB) {
	const std::string limit = limitKiB > 0 ? "ulimit -v " + std::to_string(limitKiB) + "; " : "";
	return std::make_unique<RunningProgram>(
		std::vector<std::string>{"/bin/sh", "-c", limit + "exec \"$0\"", CHOIR_PROGRAM}, folder.bin(),
		std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
}

// The address space that the player takes with every medium of the fixture loaded, drawing.
long fullAddressSpaceKiB(const PlayerFolder& folder) {
	auto program = startLimited(folder, 0);
	if (!waitForScreenColour(*program, 960, 540, fixturePanelColour())) {
		return 0;
	}
	const long kib = std::stol("0" + processStatusField(program->processId(), "VmPeak"));
	xdotool("key Escape");
	program->wait(60);
	return kib;
}

struct AddressSpaceLimit {
	const char* name;
	long (*limitKiB)(long fullKiB);
	std::string fatalLine; // the one line of a program that cannot go on; empty when it runs on
};

const AddressSpaceLimit addressSpaceLimits[] = {
	// 100 MiB short of what the media take: some of them fail, each with its usual line.
	{"SomeMediaDoNotFit", [](long fullKiB) { return fullKiB - 100 * 1024; }, ""},
	// Less than the window needs: the program cannot start.
	{"TheWindowDoesNotFit", [](long) { return 512L * 1024; },
		"[ error ] ofAppGLFWWindow: couldn't create GLFW window: out of memory"},
};

void PrintTo(const AddressSpaceLimit& limit, std::ostream* out) { *out << limit.name; }

class AddressSpace : public ::testing::TestWithParam<AddressSpaceLimit> {};
} // namespace

// Memory that runs out fails the media that cannot be had, with their usual lines, and the
// player runs on; where it cannot go on it writes one line and ends with status 1; never an abort
// or a crash.
TEST_P(AddressSpace, MediaThatDoNotFitFailAndThePlayerRunsOnOrEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
	// AddressSanitizer reserves terabytes of address space for its shadow memory: under any
	// limit that the player could run in, the sanitized program cannot even start.
	GTEST_SKIP() << "an address-space limit is meaningless under AddressSanitizer";
#endif
	const AddressSpaceLimit& limit = GetParam();
	XvfbServer server(1920, 1080);
	PlayerFolder folder;
	writeFixtureMediaSet(folder.data(), {CHOIR_FONT_SOURCE, 0, {}});
	const long fullKiB = fullAddressSpaceKiB(folder);
	ASSERT_GT(fullKiB, 0);

	auto program = startLimited(folder, limit.limitKiB(fullKiB));
	if (limit.fatalLine.empty()) {
		ASSERT_NE(waitForWindowOf(program->processId(), 60), 0u) << program->errorsSoFar();
		xdotool("key q");
		xdotool("key Escape");
	}
	const ProgramResult result = program->wait(60);
	ASSERT_FALSE(result.timedOut) << result.err;
	EXPECT_EQ(result.termSignal, 0) << result.err;
	const std::vector<std::string> lines = logLinesOf(result.err);
	EXPECT_EQ(linesOf(result.err).size(), lines.size()) << "a line not of the kit's log:\n" << result.err;
	if (limit.fatalLine.empty()) {
		EXPECT_EQ(result.exitStatus, 0) << result.err;
		EXPECT_FALSE(lines.empty()) << "every medium loaded under a limit of " << limit.limitKiB(fullKiB) << " KiB";
		for (const std::string& line : lines) {
			EXPECT_TRUE(isMediumFailureLine(line)) << line;
		}
	} else {
		EXPECT_EQ(result.exitStatus, 1);
		EXPECT_EQ(lines, std::vector<std::string>{limit.fatalLine});
	}
}

INSTANTIATE_TEST_SUITE_P(Player, AddressSpace, ::testing::ValuesIn(addressSpaceLimits),
	[](const ::testing::TestParamInfo<AddressSpaceLimit>& info) { return std::string(info.param.name); });
