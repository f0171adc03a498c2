// Set-up as the real program performs it, in folders of media of the tests' own: the state it
// leaves, the screen scale it takes from the monitor, and the log lines of what failed to load.

#include "files.h"
#include "mediaLines.h"
#include "mediaSet.h"
#include "processes.h"
#include "xServer.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstring>
#include <functional>
#include <set>

namespace fs = boost::filesystem;

namespace {
// Runs the separate setup_probe program against media folders laid out by the test and checks two
// outputs: the state report it prints to stdout and the load failures it logs to stderr. Each run
// gets its own virtual X server at the requested monitor size. The media comes from one of four
// layouts: a link to the demo data, a fixture set with chosen files left out, an empty data
// folder, or a folder that is missing or reached through links. Float values are compared through
// their bit patterns so they must match exactly.
const std::string setupProbe = std::string(CHOIR_TEST_PROGRAMS) + "/setup_probe";

ProgramResult runProbe(const PlayerFolder& folder, int screenWidth = 1920, int screenHeight = 1080) {
	// The server lives only for this call, so every run gets a fresh display of the requested
	// size. The dummy SDL audio driver lets the program run without a sound device.
	XvfbServer server(screenWidth, screenHeight);
	RunningProgram program({setupProbe}, folder.bin(), {"SDL_AUDIODRIVER=dummy"});
	return program.wait(60);
}

// What set-up wrote, without the lines that drawing repeats in every frame.
std::vector<std::string> setupLines(const std::string& text) {
	std::vector<std::string> kept;
	for (const auto& line : linesOf(text)) {
		// Drawing repeats these two warnings in every frame, so they are removed to keep only what
		// set-up logged.
		if (line.find("drawString(): font not allocated") == std::string::npos &&
			line.find("drawing an unallocated texture") == std::string::npos) {
			kept.push_back(line);
		}
	}
	return kept;
}

std::string floatBits(float value) {
	unsigned bits = 0;
	// Copies the float's bytes into an integer and prints them as eight hex digits, for example
	// 1.0f as 3f800000. Equal strings then mean bit-for-bit equal floats.
	std::memcpy(&bits, &value, sizeof bits);
	char text[16];
	std::snprintf(text, sizeof text, "%08x", bits);
	return text;
}

// The doubled quotes are part of the expected line as it is logged.
const std::string fontLine = "[ error ] ofTrueTypeFont: loadFontFace(): couldn't find font \"\"GrenmoorBold.ttf\"\"";
} // namespace

TEST(Setup, WithTheDemoSetEverythingLoadsSilentlyAndNothingPlays) {
	PlayerFolder folder;
	fs::create_directory_symlink(CHOIR_DEMO_DATA, folder.data());
	ProgramResult result = runProbe(folder);
	ASSERT_EQ(result.exitStatus, 0) << result.err;
	EXPECT_EQ(result.err, "");
	const auto out = linesOf(result.out);
	// The counts follow from three voices: 3 × 7 = 21 players and 3 × 16 = 48 photos.
	const std::vector<std::string> expected = {
		"setup begins",
		"versionText=VERSION 1.2",
		"volumeStep=" + floatBits(0.2f) + " volumeMax=" + floatBits(0.8f) + " screenScale=" + floatBits(1.0f),
		"canvas=1 1920x1080",
		"font=1 startPanel=1920x1080",
		"sizes currentNote=3 voiceOn=3 noteVolume=3x7 notePlayers=3x7 voicePhotos=3x16 voiceFrames=3",
		"players loaded=21 looping=21 silent=21 playing=0 photos=48 frames=3",
		"voiceOn=000 currentNote=000",
		"setup done",
	};
	EXPECT_EQ(out, expected);
}

TEST(Setup, ScreenScaleComesFromTheMonitorsWidth) {
	PlayerFolder folder;
	fs::create_directory_symlink(CHOIR_DEMO_DATA, folder.data());
	const struct {
		int width, height;
		float scale;
	} screens[] = {
		{1280, 720, 0.6666667f}, {1440, 900, 0.75f}, {1920, 1080, 1.0f}, {2560, 1440, 1.3333334f}, {3840, 2160, 2.0f}};
	for (const auto& screen : screens) {
		SCOPED_TRACE(screen.width);
		ProgramResult result = runProbe(folder, screen.width, screen.height);
		EXPECT_NE(result.out.find("screenScale=" + floatBits(screen.scale) + "\n"), std::string::npos) << result.out;
		EXPECT_NE(result.out.find("canvas=1 1920x1080\n"), std::string::npos) << result.out;
	}
}

TEST(Setup, FailedLoadsLogOneLineEachInLoadOrderAndSetupGoesOn) {
	const struct {
		const char* name;
		std::set<std::string> leaveOut;
		std::vector<std::string> lines;
	} cases[] = {
		{"missing font", {"GrenmoorBold.ttf"}, {fontLine}},
		{"missing start panel", {"panneauDebut.jpg"}, {imageLine("panneauDebut.jpg")}},
		{"missing font and panel", {"panneauDebut.jpg", "GrenmoorBold.ttf"}, {fontLine, imageLine("panneauDebut.jpg")}},
		{"missing recording", {"mp3/alti_3.mp3"}, {recordingLine("mp3/alti_3.mp3")}},
		{"missing photograph", {"photos/hommes_4.jpg"}, {imageLine("photos/hommes_4.jpg")}},
		{"missing frame", {"cadre2.png"}, {imageLine("cadre2.png")}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// Each case gets a new folder, so a file left out in one case is present in the next. In
		// the font-and-panel case the lines come in load order, font first.
		PlayerFolder folder;
		MediaSetOptions options;
		options.fontSource = CHOIR_FONT_SOURCE;
		options.leaveOut = c.leaveOut;
		writeFixtureMediaSet(folder.data(), options);
		ProgramResult result = runProbe(folder);
		EXPECT_EQ(result.exitStatus, 0);
		EXPECT_EQ(setupLines(result.err), c.lines);
		EXPECT_NE(result.out.find("setup done"), std::string::npos);
	}
}

namespace {
// The line of every medium, in load order, as set-up writes them when none loads.
std::vector<std::string> everyLoadLine() {
	// Font, then panel, then for each voice its 7 recordings, its frame and its 16 photos: 2 + 3 ×
	// 24 = 74 lines.
	std::vector<std::string> expected = {fontLine, imageLine("panneauDebut.jpg")};
	const std::string voices[] = {"hommes", "alti", "soprani"};
	for (int i = 0; i < 3; i++) {
		const std::string& voice = voices[i];
		for (int n = 1; n <= 7; n++) {
			expected.push_back(recordingLine("mp3/" + voice + "_" + std::to_string(n) + ".mp3"));
		}
		expected.push_back(imageLine("cadre" + std::to_string(i) + ".png"));
		for (int k = 0; k < 16; k++) {
			expected.push_back(imageLine("photos/" + voice + "_" + std::to_string(k) + ".jpg"));
		}
	}
	return expected;
}
} // namespace

TEST(Setup, AnEmptyMediaFolderGivesEveryLineInLoadOrderAndTheProgramStarts) {
	PlayerFolder folder;
	fs::create_directories(folder.data());
	ProgramResult result = runProbe(folder);
	EXPECT_EQ(result.exitStatus, 0);
	EXPECT_EQ(setupLines(result.err), everyLoadLine());
	// Even with nothing loaded, all 21 players are still set to loop and be silent.
	EXPECT_NE(result.out.find("players loaded=0 looping=21 silent=21 playing=0 photos=0 frames=0"), std::string::npos)
		<< result.out;
}

// The recordings' lines name the media by the data root as it is written, whatever lies on the way.
TEST(Setup, WithoutTheMediaFolderOrThroughALinkTheLinesNameTheRootAsWritten) {
	const struct {
		const char* name;
		std::function<void(const PlayerFolder&)> lay;
	} layouts[] = {
		{"no media folder", [](const PlayerFolder&) {}},
		{"Resources a link to an empty folder's parent",
			[](const PlayerFolder& folder) {
				// The relative link target resolves against the link's own folder, so Resources
				// points to elsewhere, whose data folder is empty.
				fs::remove(folder.top() + "/Resources");
				fs::create_directories(folder.top() + "/elsewhere/data");
				fs::create_directory_symlink("elsewhere", folder.top() + "/Resources");
			}},
		{"data a link to an empty folder",
			[](const PlayerFolder& folder) {
				fs::create_directories(folder.top() + "/media");
				// The link lives in Resources, so "../media" resolves to the top folder's empty
				// media folder.
				fs::create_directory_symlink("../media", folder.data());
			}},
	};
	for (const auto& layout : layouts) {
		SCOPED_TRACE(layout.name);
		PlayerFolder folder;
		layout.lay(folder);
		ProgramResult result = runProbe(folder);
		EXPECT_EQ(result.exitStatus, 0);
		EXPECT_EQ(setupLines(result.err), everyLoadLine());
	}
}
