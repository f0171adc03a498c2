#pragma once
// Files and folders of a test's own: whole files read and written, a temporary directory, and a
// player's folder laid out as the program expects it.

#include "processes.h"

#include <memory>
#include <string>
#include <vector>

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// A new empty directory under the system's temporary folder, removed with all its content
// when the object goes.
class TemporaryDirectory {
public:
	TemporaryDirectory();
	~TemporaryDirectory();
	TemporaryDirectory(const TemporaryDirectory&) = delete;
	TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
	const std::string& path() const { return directory; }

private:
	std::string directory;
};

// A folder laid out as the player expects: top/bin/choir, a link to the built program (the
// working directory is what counts), beside top/Resources, where the data root
// "../Resources/data/" leads from top/bin. data() itself is left to the test to make, e.g. with
// writeFixtureMediaSet(folder.data(), options).
class PlayerFolder {
public:
	PlayerFolder();

	const std::string& top() const { return directory.path(); }
	std::string bin() const { return top() + "/bin"; }
	std::string data() const { return top() + "/Resources/data"; }

	// The player started in top/bin, with the environment changes of RunningProgram.
	std::unique_ptr<RunningProgram> start(const std::vector<std::string>& environment = {}) const;

private:
	TemporaryDirectory directory;
};
