#pragma once
// A folder of a test's own laid out as the player expects: top/bin/choir, a link to the built
// program (the working directory is what counts), and the media folder top/Resources/data,
// which the test fills, e.g. with writeFixtureMediaSet(folder.data(), options).

#include "testSupport.h"

#include <memory>
#include <string>
#include <vector>

class PlayerFolder {
public:
	PlayerFolder();

	const std::string& top() const { return directory.path(); }
	std::string data() const { return top() + "/Resources/data"; }
	std::string binDirectory() const { return top() + "/bin"; }

	// The player started in top/bin, with the environment changes of RunningProgram.
	std::unique_ptr<RunningProgram> start(const std::vector<std::string>& environment = {}) const;

private:
	TemporaryDirectory directory;
};

// The lines of the kit's log ("[" level "] " ...) in the text, in their order.
std::vector<std::string> logLinesOf(const std::string& text);
