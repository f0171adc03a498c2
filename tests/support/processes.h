#pragma once
// Processes of a test's own: programs started and waited for with their output captured, shell
// command lines, and what the kernel shows of a running process.

#include <string>
#include <sys/types.h>
#include <vector>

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
// The lines of the kit's log ("[" level "] " ...) in the text, in their order.
std::vector<std::string> logLinesOf(const std::string& text);

void sleepSeconds(double seconds);

// The text after "name:" on the field's line of /proc/PID/status, spaces and tabs before it left
// out; empty when the process or the field is not there. residentKilobytes: VmRSS,
// peakResidentKilobytes: its highest so far (VmHWM), or -1.
std::string processStatusField(pid_t pid, const std::string& name);
long residentKilobytes(pid_t pid);
long peakResidentKilobytes(pid_t pid);
