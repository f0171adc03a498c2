#pragma once
// The X server side of a test: a private Xvfb, the windows a program shows on it, real key events
// and close requests sent to them, and real window managers from the system run on it.

#include "files.h"
#include "processes.h"

#include <memory>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// An Xvfb server of its own on a free display number, with one screen of the given size and key
// auto-repeat off; DISPLAY points at it while it lives, and back at what it was afterwards.
class XvfbServer {
public:
	XvfbServer(int width = 1920, int height = 1080);
	~XvfbServer();
	XvfbServer(const XvfbServer&) = delete;
	XvfbServer& operator=(const XvfbServer&) = delete;

	const std::string& display() const { return displayName; }
	bool running() const { return pid > 0; }

private:
	pid_t pid = -1;
	std::string displayName;
	std::string previousDisplay;
	bool hadPreviousDisplay = false;
};

// The X window that a process shows (mapped) on the current DISPLAY, or 0 at the deadline.
unsigned long waitForWindowOf(pid_t pid, double timeoutSeconds = 90);
// Asks the window to close, as a window manager or the system's quit command does (WM_DELETE_WINDOW).
void sendCloseRequest(unsigned long window);
// Asks the window manager to iconify the window, as a desktop's minimise button does; true once
// the window has left the screen (unmapped), false at the deadline.
bool iconify(unsigned long window, double timeoutSeconds = 20);
// True when the pointer that the server shows now has no visible pixel (read through XFixes).
bool cursorIsHidden();
// The current server's key auto-repeat. Off in every test's server: xdotool's press and release
// of one key, held apart by a busy machine, would otherwise repeat it. The tests of auto-repeat
// itself turn it on; false when xset failed.
bool setKeyRepeat(bool on);
// The auto-repeat of the keys that type the given characters (e.g. "jkl"), each on its own, on the
// current server; the server's setting above still holds for them. False when the server could
// not be reached or a character has no key.
bool setKeyRepeatOf(const std::string& characters, bool on);
// Real key events through the X server's test extension, e.g. xdotool("key q") or xdotool("keydown a");
// false when xdotool failed.
bool xdotool(const std::string& arguments);

struct WindowManagerKind {
	const char* name;
	std::vector<std::string> command; // empty: none, a bare X server
	// Written into the manager's home before it starts: a path under the home, and the content.
	std::vector<std::pair<std::string, std::string>> homeFiles = {};
};

// None, and three managers of different families.
extern const std::vector<WindowManagerKind> windowManagerKinds;
void PrintTo(const WindowManagerKind& kind, std::ostream* out);

// The manager running on the current DISPLAY with a home of its own, ready once it has announced
// itself on the root window (or at once, for none); stopped when the object goes.
class WindowManager {
public:
	explicit WindowManager(const WindowManagerKind& kind);
	bool running() const { return !process || ready; }
	// What it wrote, to tell why it did not start.
	std::string output() const;

private:
	TemporaryDirectory home;
	std::unique_ptr<RunningProgram> process;
	bool ready = false;
};
