/*
 * Starts programs with fork and execve, with standard output and error going to temporary files,
 * and polls waitpid until they end or a deadline passes, when they are killed. A RunningProgram
 * reaps its child only once, in hasExited or wait, and keeps the status in its result. The other
 * functions run shell lines, split text into lines and read /proc/PID/status.
 */
#include "processes.h"
#include "waits.h"

#include "files.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
// The pointers point into the strings' own buffers, so those strings must stay alive and unchanged
// until execve; the final null ends the list as execve requires.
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
	for (const auto& change : changes) {
		// A change without '=' takes its whole text as the name. Each change drops every entry of
		// that name, e.g. "DISPLAY=:7" drops "DISPLAY=:0", and then adds itself only when
		// something follows the '=', so "DISPLAY=" leaves DISPLAY unset.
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

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::string& workingDirectory,
	const std::vector<std::string>& environment) {
	// mkstemp rewrites the X's in place with the name it made, so the templates must be writable
	// arrays.
	char outTemplate[] = "/tmp/choir-out-XXXXXX";
	char errTemplate[] = "/tmp/choir-err-XXXXXX";
	int outFd = mkstemp(outTemplate);
	int errFd = mkstemp(errTemplate);
	outPath = outTemplate;
	errPath = errTemplate;
	std::vector<std::string> arguments = argv;
	std::vector<std::string> variables = mergedEnvironment(environment);
	// Strings and pointer lists are all built before fork, so the child only redirects
	// descriptors, changes directory and execs.
	std::vector<char*> argumentPointers = cStrings(arguments);
	std::vector<char*> variablePointers = cStrings(variables);
	pid = fork();
	if (pid == 0) {
		dup2(outFd, 1);
		dup2(errFd, 2);
		int devnull = open("/dev/null", O_RDONLY);
		dup2(devnull, 0);
		// 126 and 127 become the exit status that wait reports, telling a failed chdir from a
		// failed execve; execve does not search PATH, so argv[0] must be a path.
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
	// Once reaped, the status is kept and waitpid is not called again. A killing signal leaves
	// exitStatus at -1 with termSignal set.
	if (finished) {
		return true;
	}
	int status = 0;
	if (waitpid(pid, &status, WNOHANG) == pid) {
		finished = true;
		result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		result.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
		return true;
	}
	return false;
}

ProgramResult RunningProgram::wait(double timeoutSeconds) {
	const auto deadline = deadlineAfter(timeoutSeconds);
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
	// The files are read after the child has ended, so they hold all it wrote.
	result.out = readFile(outPath);
	result.err = readFile(errPath);
	return result;
}

std::string RunningProgram::outputSoFar() const { return readFile(outPath); }

std::string RunningProgram::errorsSoFar() const { return readFile(errPath); }

bool RunningProgram::waitForOutput(const std::string& text, double timeoutSeconds) {
	const auto deadline = deadlineAfter(timeoutSeconds);
	while (std::chrono::steady_clock::now() < deadline) {
		// Both files are reread whole on each poll, so text split across writes still matches; the
		// search comes before the exit check.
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
	// popen runs the line through the shell and captures only standard output.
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
	int result = pclose(pipe);
	if (status) {
		*status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
	}
	return output;
}

std::vector<std::string> linesOf(const std::string& text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	// getline drops each line end, and a final one adds no empty line: "a\nb\n" gives two lines.
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

std::vector<std::string> logLinesOf(const std::string& text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		// Log lines start with '['; anything else the program printed is skipped.
		if (!line.empty() && line[0] == '[') {
			lines.push_back(line);
		}
	}
	return lines;
}

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string processStatusField(pid_t pid, const std::string& name) {
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	const std::string prefix = name + ":";
	for (std::string line; std::getline(status, line);) {
		if (line.compare(0, prefix.size(), prefix) == 0) {
			const size_t start = line.find_first_not_of(" \t", prefix.size());
			return start == std::string::npos ? "" : line.substr(start);
		}
	}
	return "";
}

namespace {
long kilobytesField(pid_t pid, const std::string& name) {
	const std::string kilobytes = processStatusField(pid, name);
	return kilobytes.empty() ? -1 : std::atol(kilobytes.c_str());
}
} // namespace

long residentKilobytes(pid_t pid) { return kilobytesField(pid, "VmRSS"); }

long peakResidentKilobytes(pid_t pid) { return kilobytesField(pid, "VmHWM"); }
