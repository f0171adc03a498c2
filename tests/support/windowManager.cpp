/*
 * Starts the chosen window manager in a fresh home, then polls xprop for the root window's
 * _NET_SUPPORTING_WM_CHECK until it shows, the process exits or 30 seconds pass.
 */
#include "windowManager.h"

#include <chrono>

const std::vector<WindowManagerKind> windowManagerKinds = {
	{"bare", {}},
	{"openbox", {"/usr/bin/openbox"}},
	{"icewm", {"/usr/bin/icewm"}},
};

void PrintTo(const WindowManagerKind& kind, std::ostream* out) { *out << kind.name; }

WindowManager::WindowManager(const WindowManagerKind& kind) {
	// The bare kind leaves process null, which running() reads as ready and output() as empty.
	if (kind.command.empty()) {
		return;
	}
	process = std::make_unique<RunningProgram>(kind.command, home.path(), std::vector<std::string>{"HOME=" + home.path()});
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (!ready && std::chrono::steady_clock::now() < deadline && !process->hasExited()) {
		ready = runCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
		sleepSeconds(0.05);
	}
}

std::string WindowManager::output() const { return process ? process->outputSoFar() + process->errorsSoFar() : ""; }
