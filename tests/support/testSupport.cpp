/*
 * Runs a private Xvfb server, starts and watches child programs with captured output, handles
 * files and temporary folders, and reaches the X display through xdotool and Xlib. XvfbServer
 * points DISPLAY at its screen while it lives, so programs and X calls made meanwhile go there.
 * RunningProgram forks, execs with a merged environment and reaps its child once, reporting
 * through ProgramResult.
 */
#include "testSupport.h"

#include <boost/filesystem.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>

extern char** environ;

namespace {
// Points into each string's buffer and ends with the null execve expects; the strings must stay
// alive until execve.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
	std::vector<char*> pointers;
	for (auto& text : strings) {
		pointers.push_back(text.data());
	}
	pointers.push_back(nullptr);
	return pointers;
}

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
	std::vector<std::string> merged;
	for (char** entry = environ; *entry; ++entry) {
		merged.emplace_back(*entry);
	}
	// Each change removes all entries of its name and adds itself back only when a value follows
	// '=': "HOME=" removes HOME, and "HOME=/x" replaces it.
	for (const auto& change : changes) {
		const std::string name = change.substr(0, change.find('='));
		std::vector<std::string> kept;
		for (const auto& entry : merged) {
			if (entry.compare(0, name.size() + 1, name + "=") != 0) {
				kept.push_back(entry);
			}
		}
		merged = kept;
		if (change.size() > name.size() + 1) {
			merged.push_back(change);
		}
	}
	return merged;
}
} // namespace

XvfbServer::XvfbServer(int width, int height) {
	// DISPLAY is saved first so that the destructor can put back the earlier value, or its
	// absence.
	if (const char* current = std::getenv("DISPLAY")) {
		previousDisplay = current;
		hadPreviousDisplay = true;
	}
	int ready[2];
	if (pipe(ready) != 0) {
		throw std::runtime_error("pipe failed");
	}
	const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
	// The write end's number goes to Xvfb, which inherits the descriptor across exec.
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
		// program connecting during that reset fails to open the display.
		execlp("Xvfb", "Xvfb", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "+extension", "GLX", "-noreset",
			"-displayfd", fd.c_str(), static_cast<char*>(nullptr));
		_exit(127);
	}
	// Once the parent has closed its write end, only Xvfb holds one, so read returns end of file
	// if Xvfb dies before it announces a number.
	close(ready[1]);
	// Xvfb writes the number and then a line end: closing the pipe before the line end
	// arrives makes that second write fail, and Xvfb exits.
	std::string announced;
	char byte;
	while (announced.find('\n') == std::string::npos && read(ready[0], &byte, 1) == 1) {
		announced += byte;
	}
	close(ready[0]);
	// No line end means Xvfb ended or closed the pipe early; the child is reaped and DISPLAY is
	// left unchanged. Otherwise an announced "3\n" gives ":3".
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
		// waitpid reaps Xvfb before DISPLAY goes back.
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
	}
	if (hadPreviousDisplay) {
		setenv("DISPLAY", previousDisplay.c_str(), 1);
	} else {
		unsetenv("DISPLAY");
	}
}

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::string& workingDirectory,
	const std::vector<std::string>& environment) {
	// mkstemp replaces the X's in place, so each template is a writable array.
	char outTemplate[] = "/tmp/choir-out-XXXXXX";
	char errTemplate[] = "/tmp/choir-err-XXXXXX";
	int outFd = mkstemp(outTemplate);
	int errFd = mkstemp(errTemplate);
	outPath = outTemplate;
	errPath = errTemplate;
	std::vector<std::string> arguments = argv;
	std::vector<std::string> variables = mergedEnvironment(environment);
	std::vector<char*> argumentPointers = cStrings(arguments);
	// Everything the child needs is built before fork. The child then only redirects, changes
	// directory and execs, and it exits with 126 when chdir fails and 127 when execve fails.
	std::vector<char*> variablePointers = cStrings(variables);
	pid = fork();
	if (pid == 0) {
		dup2(outFd, 1);
		dup2(errFd, 2);
		int devnull = open("/dev/null", O_RDONLY);
		dup2(devnull, 0);
		if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
			_exit(126);
		}
		execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
		_exit(127);
	}
	close(outFd);
	close(errFd);
}

RunningProgram::~RunningProgram() {
	// An unfinished child is killed and reaped. The capture files are removed either way.
	if (!finished && pid > 0) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
	unlink(outPath.c_str());
	unlink(errPath.c_str());
}

void RunningProgram::signal(int signalNumber) {
	if (!finished && pid > 0) {
		kill(pid, signalNumber);
	}
}

bool RunningProgram::hasExited() {
	if (finished) {
		return true;
	}
	int status = 0;
	// WNOHANG makes this a poll; the first success caches the status, since a reaped process
	// cannot be waited for again.
	if (waitpid(pid, &status, WNOHANG) == pid) {
		finished = true;
		result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		result.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
		return true;
	}
	return false;
}

ProgramResult RunningProgram::wait(double timeoutSeconds) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
	// Polls every 10 ms. At the deadline the child is killed with SIGKILL and reaped, and the
	// result is marked as timed out.
	while (!hasExited()) {
		if (std::chrono::steady_clock::now() > deadline) {
			result.timedOut = true;
			kill(pid, SIGKILL);
			int status = 0;
			waitpid(pid, &status, 0);
			finished = true;
			result.exitStatus = -1;
			result.termSignal = SIGKILL;
			break;
		}
		sleepSeconds(0.01);
	}
	result.out = readFile(outPath);
	result.err = readFile(errPath);
	return result;
}

std::string RunningProgram::outputSoFar() const { return readFile(outPath); }

std::string RunningProgram::errorsSoFar() const { return readFile(errPath); }

bool RunningProgram::waitForOutput(const std::string& text, double timeoutSeconds) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
	// Both files are reread whole on each poll, so text split across writes still matches.
	while (std::chrono::steady_clock::now() < deadline) {
		if (outputSoFar().find(text) != std::string::npos || errorsSoFar().find(text) != std::string::npos) {
			return true;
		}
		if (hasExited()) {
			return false;
		}
		sleepSeconds(0.02);
	}
	return false;
}

std::string runCommand(const std::string& commandLine, int* status) {
	std::string output;
	FILE* pipe = popen(commandLine.c_str(), "r");
	if (!pipe) {
		if (status) {
			*status = -1;
		}
		return output;
	}
	char buffer[4096];
	size_t got;
	while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
		output.append(buffer, got);
	}
	// pclose gives a wait status; a shell ended by a signal reports -1, as a failed popen does.
	int result = pclose(pipe);
	if (status) {
		*status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
	}
	return output;
}

std::vector<std::string> linesOf(const std::string& text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

std::string readFile(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream content;
	content << in.rdbuf();
	return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
	std::ofstream out(path, std::ios::binary);
	out << content;
}

TemporaryDirectory::TemporaryDirectory() {
	char nameTemplate[] = "/tmp/choir-test-XXXXXX";
	// mkdtemp fills in the X's and creates the directory itself.
	const char* made = mkdtemp(nameTemplate);
	if (!made) {
		throw std::runtime_error("mkdtemp failed");
	}
	directory = made;
}

TemporaryDirectory::~TemporaryDirectory() {
	// The error code keeps remove_all from throwing out of the destructor.
	boost::system::error_code ignored;
	boost::filesystem::remove_all(directory, ignored);
}

ProgramFolder::ProgramFolder() {
	// The TemporaryDirectory member is built before this body runs, so top() already names it.
	// Resources is made here, but data() is not.
	boost::filesystem::create_directories(bin());
	boost::filesystem::create_directories(top() + "/Resources");
}

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

unsigned long waitForWindowOf(pid_t pid, double timeoutSeconds) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
	while (std::chrono::steady_clock::now() < deadline) {
		// xdotool prints one window id a line; stoul reads the first and stops at its line end. An
		// empty answer means no visible window yet.
		const std::string found = runCommand("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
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
	// With no event mask, the event goes to the client that created the window; XFlush sends it on
	// before the connection closes.
	XSendEvent(display, window, False, NoEventMask, &event);
	XFlush(display);
	XCloseDisplay(display);
}

// The command's output and status are not returned.
void xdotool(const std::string& arguments) { runCommand("xdotool " + arguments + " 2>/dev/null"); }
