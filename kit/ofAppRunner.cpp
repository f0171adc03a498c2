#include "ofAppRunner.h"

#include "internal/addressSpaceReserve.h"
#include "internal/fatalFailure.h"
#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"
#include "ofImage.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofSignals.h"
#include "ofSoundPlayer.h"
#include "ofTrueTypeFont.h"
#include "sound/outputDevice.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {
// A standard descriptor left closed by whoever started the program would go to the next file
// opened, the X connection among them, and log lines would then be written into it. Each one
// closed is held on /dev/null, before anything else of the program opens a file.
struct StandardDescriptorsHeld {
	StandardDescriptorsHeld() {
		for (int descriptor = 0; descriptor <= 2; descriptor++) {
			if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
				// The lowest free number: this one, as the lower ones are open by now.
				open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
			}
		}
	}
} standardDescriptorsHeld;

std::shared_ptr<ofMainLoop> mainLoop;
bool initialised = false;
bool exitSequenceDone = false;

void atProcessExit() { ofExitCallback(); }

// An exception that escapes on another thread, or before the run loop, ends the program with its
// one line and status 1 rather than an abort. Nothing is torn down: other threads may still run.
void endAtUncaughtException() {
	kit::logFatalFailure(std::current_exception());
	std::_Exit(1);
}

void ofInit() {
	if (initialised) {
		return;
	}
	initialised = true;
	std::atexit(atProcessExit);
	std::set_terminate(endAtUncaughtException);
	// Each thread that allocates would otherwise get a heap of its own, 64 MiB of address space
	// each for the driver's dozen threads: under a limit on the address space they would take
	// the room that the window and the media need, in an order that changes from run to run.
	mallopt(M_ARENA_MAX, 1);
	kit::installTerminationSignalHandlers();
	kit::ignoreBrokenPipes();
}
} // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
	ofInit();
	// Now, while the process is small: see kit::OutputDevice::startAudio. The sound system itself is
	// still made by the first recording load, and a failure is still told there.
	kit::OutputDevice::startAudio();
	ofGLWindowSettings settings;
	settings.title = "";
	settings.windowMode = mode;
	settings.setSize(width, height);
	settings.glVersionMajor = 2;
	settings.glVersionMinor = 1;

	if (!kit::AddressSpaceReserve(kit::AddressSpaceReserve::forTheWindow).held()) {
		// Pinned by AddressSpace.MediaThatDoNotFitFailAndThePlayerRunsOnOrEndsWithOneLine.
		ofLogError("ofAppGLFWWindow") << "couldn't create GLFW window: out of memory";
		std::exit(1);
	}
	auto window = std::make_shared<ofAppGLFWWindow>();
	if (!window->setup(settings)) {
		// Nothing can be shown: end here rather than run the application without a window.
		std::exit(1);
	}
	mainLoop = std::make_shared<ofMainLoop>();
	mainLoop->setWindow(window);
}

int ofRunApp(ofBaseApp* app) {
	std::shared_ptr<ofBaseApp> owned(app);
	if (!mainLoop) {
		return 1;
	}
	try {
		mainLoop->run(std::move(owned));
		const int status = mainLoop->loop();
		ofExitCallback();
		return status;
	} catch (...) {
		// Memory run out, or a kit::FatalFailure: the one line, then the usual exit sequence.
		kit::logFatalFailure(std::current_exception());
		std::exit(1);
	}
}

void ofExitCallback() {
	if (exitSequenceDone) {
		return;
	}
	exitSequenceDone = true;
	if (mainLoop) {
		mainLoop->exit();
	}
	ofSoundShutdown();
	ofCloseFreeImage();
	ofTrueTypeShutdown();
	mainLoop.reset();
}

int ofGetWidth() {
	auto window = ofGetCurrentWindow();
	return window ? window->getWidth() : 0;
}

int ofGetHeight() {
	auto window = ofGetCurrentWindow();
	return window ? window->getHeight() : 0;
}

void ofSetVerticalSync(bool enabled) {
	if (auto window = ofGetCurrentWindow()) {
		window->setVerticalSync(enabled);
	}
}

void ofHideCursor() {
	if (auto window = ofGetCurrentWindow()) {
		window->hideCursor();
	}
}

std::shared_ptr<ofMainLoop> ofGetMainLoop() { return mainLoop; }

std::shared_ptr<ofAppGLFWWindow> ofGetCurrentWindow() { return mainLoop ? mainLoop->getWindow() : nullptr; }
