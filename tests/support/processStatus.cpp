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

long residentKilobytes(pid_t pid) {
	const std::string rss = processStatusField(pid, "VmRSS");
	return rss.empty() ? -1 : std::atol(rss.c_str());
}
