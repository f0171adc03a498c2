/*
 * Lays out the player's folders inside a temporary directory, starts the player from its bin
 * folder, and picks the kit's log lines out of captured output.
 */
#include "playerFolder.h"

#include <boost/filesystem.hpp>

#include <sstream>

namespace fs = boost::filesystem;

PlayerFolder::PlayerFolder() {
	fs::create_directories(binDirectory());
	fs::create_directories(data());
	// The program runs through this link, with bin as its working directory.
	fs::create_symlink(CHOIR_PROGRAM, binDirectory() + "/choir");
}

std::unique_ptr<RunningProgram> PlayerFolder::start(const std::vector<std::string>& environment) const {
	return std::make_unique<RunningProgram>(std::vector<std::string>{binDirectory() + "/choir"}, binDirectory(), environment);
}

std::vector<std::string> logLinesOf(const std::string& text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		// Empty lines and lines not starting with '[' are dropped.
		if (!line.empty() && line[0] == '[') {
			lines.push_back(line);
		}
	}
	return lines;
}
