// Media names resolved against the data root, from a program started in <top>/bin.

#include "files.h"
#include "ofDataPath.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <utility>
#include <vector>

namespace fs = boost::filesystem;

// Works from bin with the root "../Resources/data/": a relative name gets the root put before it
// unless it already starts with it, and an empty name gives the root alone. An absolute request
// joins the working directory and the name, then makes the result canonical when it exists.
TEST(DataPath, NamesResolveAgainstTheRootFromTheWorkingDirectory) {
	TemporaryDirectory top;
	// Expected absolute names are canonical, so the top is made canonical first; a temporary
	// folder reached through a link would otherwise give a different text.
	const std::string topPath = fs::canonical(top.path()).string();
	fs::create_directories(topPath + "/bin");
	fs::create_directories(topPath + "/Resources/data/mp3");
	// This font exists, so its absolute name comes back canonical, while "missing.ttf" keeps its
	// "bin/.." unresolved.
	writeFile(topPath + "/Resources/data/GrenmoorBold.ttf", "font");
	// "../../other.txt" from bin leads through bin/../Resources/data/../.. and resolves to this
	// file at the top.
	writeFile(topPath + "/other.txt", "x");
	// The working directory is shared by the whole process, so it is put back at the end for the
	// tests that follow.
	const fs::path previous = fs::current_path();
	fs::current_path(topPath + "/bin");
	ofSetDataPathRoot("../Resources/data/");

	const struct {
		const char* name;
		bool absolute;
		std::string expected;
	} cases[] = {
		{"panneauDebut.jpg", false, "../Resources/data/panneauDebut.jpg"},
		{"mp3/alti_3.mp3", false, "../Resources/data/mp3/alti_3.mp3"},
		{"../Resources/data/cadre0.png", false, "../Resources/data/cadre0.png"},
		{"GrenmoorBold.ttf", true, topPath + "/Resources/data/GrenmoorBold.ttf"},
		{"missing.ttf", true, topPath + "/bin/../Resources/data/missing.ttf"},
		{"../../other.txt", true, topPath + "/other.txt"},
		{"", false, "../Resources/data/"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(ofToDataPath(c.name, c.absolute), c.expected);
	}
	// Absolute names: made canonical, or left as they are when that fails.
	EXPECT_EQ(ofToDataPath(topPath + "/bin/../other.txt"), topPath + "/other.txt");
	// Nothing exists at this name, so making it canonical fails and the name comes back as given.
	EXPECT_EQ(ofToDataPath(topPath + "/bin/../nothing.txt"), topPath + "/bin/../nothing.txt");
	EXPECT_EQ(ofGetDataPathRoot(), "../Resources/data/");
	fs::current_path(previous);
}

TEST(DataPath, ARootWithoutTrailingSlashGetsOne) {
	ofSetDataPathRoot("media");
	// The root is kept as it was set, and a slash is only added when joining it to a name.
	EXPECT_EQ(ofGetDataPathRoot(), "media");
	EXPECT_EQ(ofToDataPath("a.png"), "media/a.png");
	// A name that already starts with the root is not given it twice.
	EXPECT_EQ(ofToDataPath("media/a.png"), "media/a.png");
}

// The prefix comes from the root's text alone: a root folder that is missing, or reached
// through a link, gives the same names.
TEST(DataPath, TheRelativePrefixIsTheRootWhateverLiesOnTheWay) {
	const struct {
		const char* name;
		std::vector<std::string> folders;
		std::vector<std::pair<std::string, std::string>> links; // link, target, under the top
		std::string workingDirectory;
	} layouts[] = {
		{"no Resources folder", {"bin"}, {}, "bin"},
		{"Resources but no data", {"bin", "Resources"}, {}, "bin"},
		{"Resources a link", {"bin", "elsewhere/data"}, {{"Resources", "elsewhere"}}, "bin"},
		{"data a link", {"bin", "Resources", "media"}, {{"Resources/data", "../media"}}, "bin"},
		{"started through a link to bin", {"real/bin", "real/Resources/data"}, {{"bin", "real/bin"}}, "bin"},
	};
	const fs::path previous = fs::current_path();
	ofSetDataPathRoot("../Resources/data/");
	for (const auto& layout : layouts) {
		SCOPED_TRACE(layout.name);
		TemporaryDirectory top;
		for (const auto& folder : layout.folders) {
			fs::create_directories(top.path() + "/" + folder);
		}
		for (const auto& link : layout.links) {
			fs::create_directory_symlink(link.second, top.path() + "/" + link.first);
		}
		// In the last layout bin is a link, so the working directory is entered through it.
		fs::current_path(top.path() + "/" + layout.workingDirectory);
		EXPECT_EQ(ofToDataPath("mp3/hommes_1.mp3"), "../Resources/data/mp3/hommes_1.mp3");
		EXPECT_EQ(ofToDataPath("panneauDebut.jpg"), "../Resources/data/panneauDebut.jpg");
		EXPECT_EQ(ofToDataPath("../Resources/data/cadre0.png"), "../Resources/data/cadre0.png");
		// Left before the loop ends, so the temporary folder is removed while it is no longer the
		// working directory.
		fs::current_path(previous);
	}
}
