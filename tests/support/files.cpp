/*
 * Gives tests whole-file reading and writing, a uniquely named temporary directory that is deleted
 * with its contents when destroyed, and a player folder built inside one: the constructor makes
 * top/bin and top/Resources and links the built program into bin as choir, and start runs that
 * link with bin as its working directory.
 */
#include "files.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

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
	// mkdtemp fills the six X's in place and creates the directory, so the name must be a writable
	// array.
	char nameTemplate[] = "/tmp/choir-test-XXXXXX";
	const char* made = mkdtemp(nameTemplate);
	if (!made) {
		throw std::runtime_error("mkdtemp failed");
	}
	directory = made;
}

TemporaryDirectory::~TemporaryDirectory() {
	boost::system::error_code ignored;
	// The error_code overload keeps a failed removal from throwing out of a destructor.
	boost::filesystem::remove_all(directory, ignored);
}

PlayerFolder::PlayerFolder() {
	boost::filesystem::create_directories(bin());
	boost::filesystem::create_directories(top() + "/Resources");
	boost::filesystem::create_symlink(CHOIR_PROGRAM, bin() + "/choir");
}

std::unique_ptr<RunningProgram> PlayerFolder::start(const std::vector<std::string>& environment) const {
	return std::make_unique<RunningProgram>(std::vector<std::string>{bin() + "/choir"}, bin(), environment);
}
