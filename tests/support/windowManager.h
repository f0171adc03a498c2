#pragma once
// Real window managers from the system, run on the current DISPLAY as a desktop would have them.

#include "testSupport.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct WindowManagerKind {
	const char* name;
	std::vector<std::string> command; // empty: none, a bare X server
};

// None, and two managers of different families.
extern const std::vector<WindowManagerKind> windowManagerKinds;
void PrintTo(const WindowManagerKind& kind, std::ostream* out);

// The manager running with a home of its own, ready once it has announced itself on the root
// window (or at once, for none); stopped when the object goes.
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
