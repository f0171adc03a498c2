#pragma once
// Helpers shared by the tests: a private X server, running the real program, reading files.

#include <string>
#include <sys/types.h>
#include <vector>

// An Xvfb server of its own on a free display number, with one screen of the given size;
// DISPLAY points at it while it lives, and back at what it was afterwards.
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

struct ProgramResult {
	int exitStatus = -1;   // the exit code, or -1 when killed by a signal
	int termSignal = 0;    // the signal that ended it, else 0
	bool timedOut = false; // still running at the deadline, then killed
	std::string out;
	std::string err;
};

// A program started in its own process, its output captured to files.
class RunningProgram {
public:
	// argv[0] is the program's path; workingDirectory empty means the current one.
	// environment entries "NAME=value" are added to (or replace) the current environment;
	// "NAME=" alone removes NAME.
	RunningProgram(const std::vector<std::string>& argv, const std::string& workingDirectory = "",
		const std::vector<std::string>& environment = {});
	~RunningProgram();
	RunningProgram(const RunningProgram&) = delete;
	RunningProgram& operator=(const RunningProgram&) = delete;

	pid_t processId() const { return pid; }
	void signal(int signalNumber);
	bool hasExited();
	// Waits up to the given seconds, then kills it.
	ProgramResult wait(double timeoutSeconds = 30);
	std::string outputSoFar() const;
	std::string errorsSoFar() const;
	// Waits until standard output or standard error holds the text; false at the deadline.
	bool waitForOutput(const std::string& text, double timeoutSeconds = 20);

private:
	pid_t pid = -1;
	std::string outPath;
	std::string errPath;
	bool finished = false;
	ProgramResult result;
};

// Runs a shell command line and returns its standard output (and its status).
std::string runCommand(const std::string& commandLine, int* status = nullptr);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
// A new empty directory under the system's temporary folder, removed with all its content
// when the object goes.
class TemporaryDirectory {
public:
	TemporaryDirectory();
	~TemporaryDirectory();
	const std::string& path() const { return directory; }

private:
	std::string directory;
};

// A program folder <top>/bin beside <top>/Resources/data, as the data root "../Resources/data/"
// expects of a program run in <top>/bin; data() itself is left to the test to make.
class ProgramFolder {
public:
	ProgramFolder();
	const std::string& top() const { return directory.path(); }
	std::string bin() const { return top() + "/bin"; }
	std::string data() const { return top() + "/Resources/data"; }

private:
	TemporaryDirectory directory;
};

void sleepSeconds(double seconds);

// The X window that a process shows (mapped) on the current DISPLAY, or 0 at the deadline.
unsigned long waitForWindowOf(pid_t pid, double timeoutSeconds = 90);
// Asks the window to close, as a window manager or the system's quit command does (WM_DELETE_WINDOW).
void sendCloseRequest(unsigned long window);
// Real key events through the X server's test extension, e.g. xdotool("key q") or xdotool("keydown a").
void xdotool(const std::string& arguments);
