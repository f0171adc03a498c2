// Media names resolved against the data root, from a program started in <top>/bin.

#include "ofDataPath.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

TEST(DataPath, NamesResolveAgainstTheRootFromTheWorkingDirectory) {
	TemporaryDirectory top;
	const std::string topPath = fs::canonical(top.path()).string();
	fs::create_directories(topPath + "/bin");
	fs::create_directories(topPath + "/Resources/data/mp3");
	writeFile(topPath + "/Resources/data/GrenmoorBold.ttf", "font");
	writeFile(topPath + "/other.txt", "x");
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
	EXPECT_EQ(ofToDataPath(topPath + "/bin/../nothing.txt"), topPath + "/bin/../nothing.txt");
	EXPECT_EQ(ofGetDataPathRoot(), "../Resources/data/");
	fs::current_path(previous);
}

TEST(DataPath, ARootWithoutTrailingSlashGetsOne) {
	ofSetDataPathRoot("media");
	EXPECT_EQ(ofGetDataPathRoot(), "media");
	EXPECT_EQ(ofToDataPath("a.png"), "media/a.png");
	EXPECT_EQ(ofToDataPath("media/a.png"), "media/a.png");
}
