// The run as the kit drives it, seen from outside: start-up, frames, the ways a run ends, and an X
// protocol error that it outlives.

#include "processes.h"
#include "waits.h"
#include "xServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>

namespace {
const std::string lifecycleApp = std::string(CHOIR_TEST_PROGRAMS) + "/lifecycle_app";

// Index of the first line that starts with the prefix, or -1.
int lineIndex(const std::vector<std::string>& lines, const std::string& prefix) {
	for (size_t i = 0; i < lines.size(); i++) {
		if (lines[i].compare(0, prefix.size(), prefix) == 0) {
			return int(i);
		}
	}
	return -1;
}

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
	int count = 0;
	for (const auto& line : lines) {
		count += line.compare(0, prefix.size(), prefix) == 0;
	}
	return count;
}

struct Ending {
	const char* name;
	std::function<void(RunningProgram&)> act;
	int loopStatus;
};

const Ending endings[] = {
	{"escape", [](RunningProgram&) { xdotool("key Escape"); }, 0},
	{"SIGTERM", [](RunningProgram& program) { program.signal(SIGTERM); }, SIGTERM},
	{"SIGINT", [](RunningProgram& program) { program.signal(SIGINT); }, SIGINT},
	{"close request", [](RunningProgram& program) { sendCloseRequest(waitForWindowOf(program.processId())); }, 0},
	// Another client destroys the window: the run ends as on a close request.
	{"window destroyed",
		[](RunningProgram& program) { xdotool("windowclose " + std::to_string(waitForWindowOf(program.processId()))); },
		0},
};
} // namespace

// Whatever ends the run, the application is destroyed while its window is still shown and the
// context current, so that its textures go into a live context; Escape draws no further frame.
TEST(Lifecycle, EveryEndingRunsExitThenTheDestructorOnceAndReturnsZero) {
	for (const Ending& ending : endings) {
		SCOPED_TRACE(ending.name);
		XvfbServer server(1920, 1080);
		RunningProgram program({lifecycleApp});
		ASSERT_TRUE(program.waitForOutput("draw 2")) << program.errorsSoFar();
		ending.act(program);
		ProgramResult result = program.wait(20);
		ASSERT_FALSE(result.timedOut) << result.out;
		EXPECT_EQ(result.exitStatus, 0) << result.err;

		const auto lines = linesOf(result.out);
		const int constructed = lineIndex(lines, "constructed");
		const int setup = lineIndex(lines, "setup");
		const int firstUpdate = lineIndex(lines, "update 1");
		const int firstDraw = lineIndex(lines, "draw 1");
		const int exit = lineIndex(lines, "exit");
		const int destroyed = lineIndex(lines, "destroyed");
		EXPECT_EQ(constructed, 0);
		EXPECT_EQ(setup, 1);
		EXPECT_LT(setup, firstUpdate);
		EXPECT_LT(firstUpdate, firstDraw);
		EXPECT_LT(firstDraw, exit);
		EXPECT_LT(exit, destroyed);
		EXPECT_EQ(countLines(lines, "setup"), 1);
		EXPECT_EQ(countLines(lines, "exit"), 1);
		EXPECT_EQ(countLines(lines, "destroyed"), 1);
		if (destroyed >= 0) {
			// A window that another client destroyed is not shown; its context is still there.
			const std::string& line = lines[size_t(destroyed)];
			if (std::string(ending.name) == "window destroyed") {
				EXPECT_EQ(line.substr(line.find(" context=")), " context=1");
			} else {
				EXPECT_EQ(line, "destroyed visible=1 context=1");
			}
		}
		EXPECT_EQ(lines.back(), "ofRunApp returned " + std::to_string(ending.loopStatus));
		if (std::string(ending.name) == "escape") {
			EXPECT_LT(lineIndex(lines, "keyPressed 27"), exit) << result.out;
			EXPECT_EQ(countLines(lines, "since the last key: updates=0 draws=0"), 1) << result.out;
		} else {
			EXPECT_EQ(lineIndex(lines, "keyPressed"), -1) << result.out;
		}
	}
}

// Under a window manager too, which grants the size asked for some time later: set-up and the
// first frame already see the monitor's size, whatever the manager has granted by then. Whether
// the window is shown by the first frame is the manager's affair.
TEST(Lifecycle, WindowTakesTheMonitorsSizeHiddenAndShowsFullScreenAtTheFirstDraw) {
	const struct { int width, height; } screens[] = {{2560, 1440}, {1920, 1080}, {1280, 720}};
	for (const WindowManagerKind& kind : windowManagerKinds) {
		for (const auto& screen : screens) {
			SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(screen.width));
			XvfbServer server(screen.width, screen.height);
			WindowManager manager(kind);
			ASSERT_TRUE(manager.running()) << manager.output();
			RunningProgram program({lifecycleApp});
			ASSERT_TRUE(program.waitForOutput("draw 2")) << program.errorsSoFar();
			program.signal(SIGTERM);
			const auto lines = linesOf(program.wait(20).out);
			const std::string width = std::to_string(screen.width);
			const std::string height = std::to_string(screen.height);
			EXPECT_EQ(lines.at(1), "setup width=" + width + " height=" + height + " visible=0");
			const std::string firstDraw = lines.at(lineIndex(lines, "draw 1"));
			EXPECT_EQ(firstDraw.substr(firstDraw.rfind(' ')), " width=" + width) << firstDraw;
			if (kind.command.empty()) {
				EXPECT_EQ(firstDraw, "draw 1 visible=1 fullscreen=1 width=" + width);
			}
		}
	}
}

// A request that fails, here one on a window that no longer exists, sent over the kit's own
// connection: the kit writes what failed in a verbose line, and the run goes on.
TEST(Lifecycle, AnXErrorIsLoggedAndTheRunGoesOn) {
	XvfbServer server(1920, 1080);
	RunningProgram program({lifecycleApp, "--verbose"});
	ASSERT_TRUE(program.waitForOutput("draw 2")) << program.errorsSoFar();
	xdotool("key x");
	const std::string announced = "mapping missing window ";
	ASSERT_TRUE(program.waitForOutput(announced)) << program.outputSoFar();
	const std::string out = program.outputSoFar();
	const size_t idAt = out.find(announced) + announced.size();
	const std::string missing = out.substr(idAt, out.find('\n', idAt) - idAt);
	const std::string errorLine =
		"[verbose] ofAppGLFWWindow: X error BadWindow (invalid Window parameter) in X_MapWindow (8.0) on " + missing;
	EXPECT_TRUE(program.waitForOutput(errorLine + "\n")) << program.outputSoFar() << program.errorsSoFar();
	xdotool("key a");
	EXPECT_TRUE(program.waitForOutput("keyPressed 97")) << program.outputSoFar() << program.errorsSoFar();
	xdotool("key Escape");
	const ProgramResult result = program.wait(20);
	EXPECT_FALSE(result.timedOut);
	EXPECT_EQ(result.exitStatus, 0) << result.err;
	EXPECT_EQ(result.err, "");
	const auto lines = linesOf(result.out);
	EXPECT_EQ(countLines(lines, "[verbose] ofAppGLFWWindow: X error"), 1) << result.out;
	EXPECT_EQ(lines.back(), "ofRunApp returned 0");
}

TEST(Program, EndsWithStatusZeroOnEscapeAndOnSigterm) {
	const std::string programDirectory = std::string(CHOIR_PROGRAM).substr(0, std::string(CHOIR_PROGRAM).rfind('/'));
	for (bool byEscape : {true, false}) {
		SCOPED_TRACE(byEscape ? "escape" : "SIGTERM");
		XvfbServer server(1920, 1080);
		RunningProgram program({CHOIR_PROGRAM}, programDirectory);
		const unsigned long window = waitForWindowOf(program.processId(), 60);
		ASSERT_NE(window, 0u);
		if (byEscape) {
			xdotool("windowfocus --sync " + std::to_string(window));
			xdotool("key Escape");
		} else {
			program.signal(SIGTERM);
		}
		ProgramResult result = program.wait(30);
		EXPECT_FALSE(result.timedOut);
		EXPECT_EQ(result.exitStatus, 0) << result.err;
	}
}

// The player hides the mouse cursor over its window; the server's own cursor shows elsewhere.
TEST(Program, HidesTheMouseCursorOverItsWindow) {
	const std::string programDirectory = std::string(CHOIR_PROGRAM).substr(0, std::string(CHOIR_PROGRAM).rfind('/'));
	XvfbServer server(1920, 1080);
	ASSERT_TRUE(xdotool("mousemove 960 540"));
	ASSERT_FALSE(cursorIsHidden()) << "the bare server's cursor should show";
	RunningProgram program({CHOIR_PROGRAM}, programDirectory);
	ASSERT_NE(waitForWindowOf(program.processId(), 60), 0u) << program.errorsSoFar();
	const auto deadline = deadlineAfter(20);
	bool hidden = false;
	while (!hidden && std::chrono::steady_clock::now() < deadline) {
		sleepSeconds(0.05);
		hidden = cursorIsHidden();
	}
	EXPECT_TRUE(hidden);
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(30).exitStatus, 0);
}

TEST(Program, WithoutADisplayEndsWithStatusOneAndSaysWhy) {
	RunningProgram program({CHOIR_PROGRAM}, "", {"DISPLAY=", "WAYLAND_DISPLAY="});
	ProgramResult result = program.wait(30);
	EXPECT_EQ(result.exitStatus, 1);
	EXPECT_EQ(result.err,
		"[ error ] ofAppGLFWWindow: couldn't init GLFW: X11: The DISPLAY environment variable is missing\n");
	EXPECT_EQ(result.out, "");
}
