#include "xServer.h"
#include "waits.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

XvfbServer::XvfbServer(int width, int height) {
	if (const char* current = std::getenv("DISPLAY")) {
		previousDisplay = current;
		hadPreviousDisplay = true;
	}
	int ready[2];
	if (pipe(ready) != 0) {
		throw std::runtime_error("pipe failed");
	}
	const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
	const std::string fd = std::to_string(ready[1]);
	pid_t child = fork();
	if (child == 0) {
		close(ready[0]);
		int devnull = open("/dev/null", O_RDWR);
		dup2(devnull, 1);
		dup2(devnull, 2);
		// No display number is given: the server takes the first free one under its own lock
		// and writes it to -displayfd, so parallel servers never collide.
		// -noreset: the server would otherwise reset whenever its last client leaves, and a
		// program connecting during that reset fails to open the display. -r: no key auto-repeat,
		// see setKeyRepeat.
		execlp("Xvfb", "Xvfb", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "+extension", "GLX", "-noreset",
			"-r", "-displayfd", fd.c_str(), static_cast<char*>(nullptr));
		_exit(127);
	}
	close(ready[1]);
	// Xvfb writes the number and then a line end: closing the pipe before the line end
	// arrives makes that second write fail, and Xvfb exits.
	std::string announced;
	char byte;
	while (announced.find('\n') == std::string::npos && read(ready[0], &byte, 1) == 1) {
		announced += byte;
	}
	close(ready[0]);
	if (announced.find('\n') == std::string::npos) {
		waitpid(child, nullptr, 0);
		throw std::runtime_error("could not start Xvfb");
	}
	pid = child;
	displayName = ":" + announced.substr(0, announced.find('\n'));
	setenv("DISPLAY", displayName.c_str(), 1);
}

XvfbServer::~XvfbServer() {
	if (pid > 0) {
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
	}
	if (hadPreviousDisplay) {
		setenv("DISPLAY", previousDisplay.c_str(), 1);
	} else {
		unsetenv("DISPLAY");
	}
}

unsigned long waitForWindowOf(pid_t pid, double timeoutSeconds) {
	const auto deadline = deadlineAfter(timeoutSeconds);
	while (std::chrono::steady_clock::now() < deadline) {
		const std::string found =
			runCommand("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
		if (!found.empty()) {
			return std::stoul(found);
		}
		sleepSeconds(0.05);
	}
	return 0;
}

void sendCloseRequest(unsigned long window) {
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return;
	}
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, window, False, NoEventMask, &event);
	XFlush(display);
	XCloseDisplay(display);
}

bool iconify(unsigned long window, double timeoutSeconds) {
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return false;
	}
	// Watched before the request, so that an unmap followed at once by the window's return is
	// still seen.
	XSelectInput(display, window, StructureNotifyMask);
	XSync(display, False);
	bool unmapped = xdotool("windowminimize " + std::to_string(window));
	if (unmapped) {
		unmapped = false;
		const auto deadline = deadlineAfter(timeoutSeconds);
		XEvent event;
		while (!unmapped && std::chrono::steady_clock::now() < deadline) {
			if (XCheckTypedWindowEvent(display, window, UnmapNotify, &event)) {
				unmapped = true;
			} else {
				sleepSeconds(0.01);
			}
		}
	}
	XCloseDisplay(display);
	return unmapped;
}

bool cursorIsHidden() {
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return false;
	}
	bool hidden = false;
	int eventBase = 0;
	int errorBase = 0;
	if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
		if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
			hidden = true;
			for (int i = 0; i < int(image->width) * int(image->height); i++) {
				// ARGB in the low 32 bits of each long.
				hidden = hidden && ((image->pixels[i] >> 24) & 0xff) == 0;
			}
			XFree(image);
		}
	}
	XCloseDisplay(display);
	return hidden;
}

bool setKeyRepeat(bool on) {
	int status = -1;
	runCommand(std::string("xset r ") + (on ? "on" : "off") + " 2>/dev/null", &status);
	return status == 0;
}

bool setKeyRepeatOf(const std::string& characters, bool on) {
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		return false;
	}
	bool found = true;
	for (const char character : characters) {
		const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(std::string(1, character).c_str()));
		if (code == 0) {
			found = false;
			continue;
		}
		XKeyboardControl control = {};
		control.key = code;
		control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
		XChangeKeyboardControl(display, KBKey | KBAutoRepeatMode, &control);
	}
	XSync(display, False);
	XCloseDisplay(display);
	return found;
}

bool xdotool(const std::string& arguments) {
	int status = -1;
	runCommand("xdotool " + arguments + " 2>/dev/null", &status);
	return status == 0;
}

const std::vector<WindowManagerKind> windowManagerKinds = {
	{"bare", {}},
	{"openbox", {"/usr/bin/openbox"}},
	{"icewm", {"/usr/bin/icewm"}},
	// The background left unset: with "none", or the style's wallpaper, it still runs its wallpaper
	// script, which puts up a message box of its own where no image setter is installed.
	{"fluxbox", {"/usr/bin/fluxbox"}, {{".fluxbox/overlay", "background: unset\n"}}},
};

void PrintTo(const WindowManagerKind& kind, std::ostream* out) { *out << kind.name; }

WindowManager::WindowManager(const WindowManagerKind& kind) {
	if (kind.command.empty()) {
		return;
	}
	for (const auto& [path, content] : kind.homeFiles) {
		const boost::filesystem::path file = boost::filesystem::path(home.path()) / path;
		boost::filesystem::create_directories(file.parent_path());
		writeFile(file.string(), content);
	}
	process =
		std::make_unique<RunningProgram>(kind.command, home.path(), std::vector<std::string>{"HOME=" + home.path()});
	const auto deadline = deadlineAfter(30);
	while (!ready && std::chrono::steady_clock::now() < deadline && !process->hasExited()) {
		ready = runCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
		sleepSeconds(0.05);
	}
}

std::string WindowManager::output() const { return process ? process->outputSoFar() + process->errorsSoFar() : ""; }
