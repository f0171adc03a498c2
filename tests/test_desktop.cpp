// The real program on a desktop: under real window managers and on screens of several sizes,
// with another window taking the focus, with the screen resized under it (once it runs, and in
// quick runs of changes from its start on), with its window destroyed by another client, and
// started with a standard stream closed or given as a pipe whose reader has gone. The picture is
// read from the screen and compared with the canvases that the picture probe dumps for the same
// states.

#include "mediaLines.h"
#include "mediaSet.h"
#include "playerPicture.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <ostream>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {
struct ScreenSize {
	int width, height;
};

const ScreenSize screens[] = {{2560, 1440}, {1920, 1080}, {1280, 720}};

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

// The states the keys lead through, each with the key that leads to it; the first takes five.
const struct {
	const char* keys;
	VoiceState voices[3];
} keyStates[] = {
	// hommes on; alti two up, silent; soprani on and down from "Sol", wrapping into the second set.
	{"j w w l d", {{true, 0, false}, {false, 2, false}, {true, 6, true}}},
	{"k", {{true, 0, false}, {true, 2, false}, {true, 6, true}}},
	{"q", {{true, 1, false}, {true, 2, false}, {true, 6, true}}},
	// soprani up from "Fa#": back to "Sol" and the first set.
	{"e", {{true, 1, false}, {true, 2, false}, {true, 0, false}}},
	// hommes back down to "Sol".
	{"a", {{true, 0, false}, {true, 2, false}, {true, 0, false}}},
};
const int stateCount = int(std::size(keyStates));

std::string canvasName(int state) { return "state" + std::to_string(state); }

// The canvas of every state, as the picture probe draws it.
std::vector<Picture> referenceCanvases(const PlayerFolder& folder) {
	std::vector<std::string> steps = {anyKey};
	for (int state = 0; state < stateCount; state++) {
		for (int voice = 0; voice < 3; voice++) {
			steps.push_back(voiceStep(voice, keyStates[state].voices[voice]));
		}
		steps.push_back("frame");
		steps.push_back("canvas=" + dumpPath(folder, canvasName(state)));
	}
	std::vector<Picture> canvases;
	if (runProbe(folder, steps).exitStatus == 0) {
		for (int state = 0; state < stateCount; state++) {
			canvases.push_back(readDump(folder, canvasName(state)));
		}
	}
	return canvases;
}

// The screen of the given size shows the canvas at the top-left corner, as wide as the screen
// and as high as the scale taken at set-up makes it.
testing::AssertionResult screenShows(
	const Picture& shot, const Picture& canvas, const ScreenSize& screen, int widthAtSetup) {
	if (shot.width != screen.width || shot.height != screen.height) {
		return testing::AssertionFailure() << "the screen is " << shot.width << "x" << shot.height << ", expected "
										   << screen.width << "x" << screen.height;
	}
	const float screenScale = float(double(widthAtSetup) / canvasWidth);
	return windowShowsCanvas(shot, canvas, screen.width, screenScale * 1080);
}

void press(const std::string& keys) { xdotool("key " + keys); }

// Escape ends the run, with status 0.
ProgramResult endWithEscape(RunningProgram& program) {
	xdotool("key Escape");
	const ProgramResult result = program.wait(30);
	EXPECT_FALSE(result.timedOut);
	EXPECT_EQ(result.exitStatus, 0) << result.err;
	return result;
}

// The focused window, as xdotool's getwindowfocus followed by the command (empty: its id) tells it.
bool focusShows(const std::string& command, const std::string& answer, double timeoutSeconds) {
	return becomesTrue(
		[&] { return runCommand("xdotool getwindowfocus " + command + " 2>/dev/null") == answer + "\n"; },
		timeoutSeconds);
}

// Gives the focus to the shown window of that class, as a user picking it does; false when none shows.
bool activateWindowOfClass(const std::string& windowClass, double timeoutSeconds) {
	return becomesTrue(
		[&] { return xdotool("search --onlyvisible --class " + windowClass + " windowactivate"); }, timeoutSeconds);
}

// Resizes the X screen as xrandr does, without waiting; Xvfb takes the size although xrandr
// reports an error for its one output (which it leaves switched off).
void askForScreenSize(const ScreenSize& size) {
	runCommand("xrandr --fb " + std::to_string(size.width) + "x" + std::to_string(size.height) + " >/dev/null 2>&1");
}

// Resizes the X screen and waits until the screen has the size, which is what tells.
bool resizeScreen(const ScreenSize& size) {
	askForScreenSize(size);
	const Picture shot =
		screenshotWhen([&](const Picture& p) { return p.width == size.width && p.height == size.height; }, 10);
	return shot.width == size.width && shot.height == size.height;
}

class Desktop : public testing::TestWithParam<std::tuple<WindowManagerKind, ScreenSize>> {};
} // namespace

// One start of the player per window manager and screen: the scale it takes; with a window
// manager, a message box that takes the focus and is closed, then the player iconified; on the 1920 by 1080
// screen, the screen resized to 1280 by 720 and back. After each, the player covers the screen and the next key acts.
TEST_P(Desktop, PlayerCoversTheScreenAndFollowsTheKeysThroughFocusLossAndScreenChanges) {
	const WindowManagerKind& kind = std::get<0>(GetParam());
	const ScreenSize screen = std::get<1>(GetParam());
	PlayerFolder folder;
	writeFixture(folder);
	const std::vector<Picture> canvases = referenceCanvases(folder);
	ASSERT_EQ(int(canvases.size()), stateCount);

	XvfbServer server(screen.width, screen.height);
	WindowManager manager(kind);
	ASSERT_TRUE(manager.running()) << manager.output();
	RunningProgram program({CHOIR_PROGRAM}, folder.bin(), quietAudio);
	const unsigned long window = waitForWindowOf(program.processId());
	ASSERT_NE(window, 0u) << program.errorsSoFar();
	if (kind.command.empty()) {
		xdotool("windowfocus --sync " + std::to_string(window));
	}
	auto showsState = [&](int state, const ScreenSize& now) {
		const Picture shot =
			screenshotWhen([&](const Picture& p) { return bool(screenShows(p, canvases[state], now, screen.width)); });
		return screenShows(shot, canvases[state], now, screen.width);
	};

	int state = 0;
	press(keyStates[state].keys);
	ASSERT_TRUE(showsState(state, screen)) << "after the first keys";

	if (!kind.command.empty()) {
		// It lives until it has been seen focused, then goes as its user closing it would.
		RunningProgram message({"/usr/bin/xmessage", "A message over the player"});
		// Some window managers give a new window the focus; others keep it with the full-screen
		// window until the user picks the new one, as done here.
		EXPECT_TRUE(activateWindowOfClass("xmessage", 20)) << "the message box never showed";
		EXPECT_TRUE(focusShows("getwindowname", "xmessage", 20)) << "the message box never took the focus";
		message.signal(SIGTERM);
		EXPECT_FALSE(message.wait(30).timedOut);
		EXPECT_TRUE(showsState(state, screen)) << "after the message box";
		press(keyStates[++state].keys);
		EXPECT_TRUE(showsState(state, screen)) << "the first key after the message box";

		// Iconified by the window manager, as a desktop's minimise button does: it comes back.
		ASSERT_TRUE(iconify(window)) << "the window manager never iconified the player";
		EXPECT_TRUE(showsState(state, screen)) << "after being iconified";
		EXPECT_TRUE(focusShows("", std::to_string(window), 20)) << "the player never took the focus back";
		press(keyStates[++state].keys);
		EXPECT_TRUE(showsState(state, screen)) << "the first key after being iconified";
	}

	if (screen.width == 1920) {
		// The width follows the screen; the height keeps the scale of set-up.
		for (const ScreenSize size : {ScreenSize{1280, 720}, screen}) {
			SCOPED_TRACE("screen resized to " + std::to_string(size.width) + "x" + std::to_string(size.height));
			ASSERT_TRUE(resizeScreen(size));
			EXPECT_TRUE(showsState(state, size)) << "after the resize";
			press(keyStates[++state].keys);
			EXPECT_TRUE(showsState(state, size)) << "the first key after the resize";
		}
	}

	endWithEscape(program);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Desktop,
	testing::Combine(testing::ValuesIn(windowManagerKinds), testing::ValuesIn(screens)),
	[](const testing::TestParamInfo<Desktop::ParamType>& info) {
		const ScreenSize screen = std::get<1>(info.param);
		return std::string(std::get<0>(info.param).name) + "_" + std::to_string(screen.width) + "x" +
			std::to_string(screen.height);
	});

namespace {
// A run of screen changes from 1920 by 1080 to 1280 by 720 and back by turns: the first one that
// long after the start, each further one that long after the one before.
struct ScreenChangeRun {
	const char* name;
	double first;
	std::vector<double> gaps;
};

const ScreenChangeRun screenChangeRuns[] = {
	{"ThereAndBackAtOnce", 0.5, {0.05}},
	{"FiveInQuickSuccession", 1, {0.05, 0.3, 0.05, 0.05}},
	{"FourSlowly", 2, {1.5, 0.2, 1}},
};

void PrintTo(const ScreenChangeRun& run, std::ostream* out) { *out << run.name; }

class ScreenChanges : public testing::TestWithParam<std::tuple<WindowManagerKind, ScreenChangeRun>> {};
} // namespace

// The screen changed under the player while it starts and sets up, and again while it shows
// itself: it lives through every change, covers the screen after the last and acts on the next
// key. Whether set-up saw the first size or the second decides the picture's height.
TEST_P(ScreenChanges, PlayerCoversTheScreenAfterTheLastAndFollowsTheKeys) {
	const WindowManagerKind& kind = std::get<0>(GetParam());
	const ScreenChangeRun& run = std::get<1>(GetParam());
	const ScreenSize sizes[] = {{1280, 720}, {1920, 1080}};
	PlayerFolder folder;
	writeFixture(folder);
	const std::vector<Picture> canvases = referenceCanvases(folder);
	ASSERT_EQ(int(canvases.size()), stateCount);

	XvfbServer server(sizes[1].width, sizes[1].height);
	WindowManager manager(kind);
	ASSERT_TRUE(manager.running()) << manager.output();
	RunningProgram program({CHOIR_PROGRAM}, folder.bin(), quietAudio);
	const auto start = std::chrono::steady_clock::now();
	double at = run.first;
	for (size_t change = 0; change < run.gaps.size(); change++) {
		std::this_thread::sleep_until(start + std::chrono::duration<double>(at));
		askForScreenSize(sizes[change % 2]);
		at += run.gaps[change];
	}
	std::this_thread::sleep_until(start + std::chrono::duration<double>(at));
	const ScreenSize last = sizes[run.gaps.size() % 2];
	ASSERT_TRUE(resizeScreen(last));
	ASSERT_FALSE(program.hasExited()) << program.errorsSoFar();

	const unsigned long window = waitForWindowOf(program.processId());
	ASSERT_NE(window, 0u) << program.errorsSoFar();
	if (kind.command.empty()) {
		xdotool("windowfocus --sync " + std::to_string(window));
	}
	press(keyStates[0].keys);
	auto showsFirstState = [&](const Picture& shot) {
		return screenShows(shot, canvases[0], last, sizes[1].width) ||
			screenShows(shot, canvases[0], last, sizes[0].width);
	};
	const Picture shot = screenshotWhen(showsFirstState);
	EXPECT_TRUE(showsFirstState(shot)) << screenShows(shot, canvases[0], last, sizes[1].width).message();

	endWithEscape(program);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ScreenChanges,
	testing::Combine(testing::ValuesIn(windowManagerKinds), testing::ValuesIn(screenChangeRuns)),
	[](const testing::TestParamInfo<ScreenChanges::ParamType>& info) {
		return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
	});

namespace {
class DestroyedWindow : public testing::TestWithParam<WindowManagerKind> {};
} // namespace

// Another client destroys the player's window (as `xdotool windowclose` does): the run ends as on
// a close request, with status 0 and nothing written.
TEST_P(DestroyedWindow, PlayerEndsAsOnACloseRequest) {
	const WindowManagerKind& kind = GetParam();
	PlayerFolder folder;
	writeFixture(folder);
	XvfbServer server(1920, 1080);
	WindowManager manager(kind);
	ASSERT_TRUE(manager.running()) << manager.output();
	RunningProgram program({CHOIR_PROGRAM}, folder.bin(), quietAudio);
	const unsigned long window = waitForWindowOf(program.processId());
	ASSERT_NE(window, 0u) << program.errorsSoFar();
	EXPECT_TRUE(xdotool("windowclose " + std::to_string(window)));
	const ProgramResult result = program.wait(30);
	EXPECT_FALSE(result.timedOut);
	EXPECT_EQ(result.exitStatus, 0) << result.err;
	EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DestroyedWindow, testing::ValuesIn(windowManagerKinds),
	[](const testing::TestParamInfo<WindowManagerKind>& info) { return std::string(info.param.name); });

namespace {
// A standard stream the player is started with, as the shell's redirections before it: closed, or
// a pipe whose reader has gone ("PIPE" stands for the pipe's write end), as when the program
// that read the log has ended.
struct StreamFault {
	const char* name;
	const char* redirections;
	bool outputKept; // standard output still reaches the test
	bool errorKept;
};

const StreamFault streamFaults[] = {
	{"ClosedOutput", "1>&-", false, true},
	{"ClosedError", "2>&-", true, false},
	{"OutputReaderGone", "1>&PIPE", false, true},
	{"ErrorReaderGone", "2>&PIPE", true, false},
	{"BothReadersGone", "1>&PIPE 2>&PIPE", false, false},
};

void PrintTo(const StreamFault& fault, std::ostream* out) { *out << fault.name; }

class StandardStream : public testing::TestWithParam<StreamFault> {};
} // namespace

// With the start panel and a photograph missing, so that lines are written to both streams (two
// error lines at set-up, a warning in every frame): the player runs, keys act, Escape ends it
// with status 0, and a stream that still reaches the test has its lines.
TEST_P(StandardStream, PlayerRunsAndEndsOnEscape) {
	const StreamFault& fault = GetParam();
	PlayerFolder folder;
	writeFixture(folder, {startPanelName, photoName(2, 15)});
	XvfbServer server(1920, 1080);
	int pipeEnds[2];
	ASSERT_EQ(pipe(pipeEnds), 0);
	close(pipeEnds[0]);
	std::string redirections = fault.redirections;
	for (size_t at; (at = redirections.find("PIPE")) != std::string::npos;) {
		redirections.replace(at, 4, std::to_string(pipeEnds[1]));
	}
	RunningProgram program({"/bin/sh", "-c", "exec \"$0\" " + redirections, CHOIR_PROGRAM}, folder.bin(), quietAudio);
	close(pipeEnds[1]);
	const unsigned long window = waitForWindowOf(program.processId());
	ASSERT_NE(window, 0u) << program.errorsSoFar();
	xdotool("windowfocus --sync " + std::to_string(window));
	const VoiceState silent{false, 0, false};
	const VoiceState sounding{true, 0, false};
	Picture shot = screenshotWhen([&](const Picture& p) { return bool(columnShows(p, 0, silent)); });
	EXPECT_TRUE(columnShows(shot, 0, silent));
	xdotool("key j");
	shot = screenshotWhen([&](const Picture& p) { return bool(columnShows(p, 0, sounding)); });
	EXPECT_TRUE(columnShows(shot, 0, sounding));

	const ProgramResult result = endWithEscape(program);
	EXPECT_EQ(result.termSignal, 0);
	const std::string frameLine = "[warning] ofGLRenderer: drawing an unallocated texture\n";
	const std::string setUpLines = imageLine(startPanelName) + "\n" + imageLine(photoName(2, 15)) + "\n";
	EXPECT_EQ(result.err, fault.errorKept ? setUpLines : "");
	if (fault.outputKept) {
		EXPECT_EQ(result.out.rfind(frameLine, 0), 0u) << result.out;
	} else {
		EXPECT_EQ(result.out, "");
	}
}

INSTANTIATE_TEST_SUITE_P(Player, StandardStream, testing::ValuesIn(streamFaults),
	[](const testing::TestParamInfo<StreamFault>& info) { return std::string(info.param.name); });
