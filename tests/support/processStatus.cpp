/*
 * Reads /proc/PID/status line by line and returns the text after the first line that starts with
 * the field name and a colon.
 */
#include "processStatus.h"

#include <cstdlib>
#include <fstream>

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
	// atol reads only the leading digits, so "2048 kB" gives 2048; an empty field text, for no
	// such process or field, gives -1.
	return kilobytes.empty() ? -1 : std::atol(kilobytes.c_str());
}
} // namespace

long residentKilobytes(pid_t pid) { return kilobytesField(pid, "VmRSS"); }

long peakResidentKilobytes(pid_t pid) { return kilobytesField(pid, "VmHWM"); }
