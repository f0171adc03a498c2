// Bad media: one file of each kind (a recording, a photograph, a frame, the start panel, the
// font) replaced by an empty file, by random bytes or by a truncated copy, and a photograph
// replaced by a huge image. Each gives its one log line or loads; the player then runs, follows
// the keys that bring the file into use, and ends with status 0 on Escape.

#include "mediaSet.h"
#include "playerFolder.h"
#include "screenshot.h"
#include "testSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <random>

namespace {
std::string imageLine(const std::string& name) {
	return "[ error ] ofImage: loadImage(): couldn't load image from \"\"" + name + "\"\"";
}

std::string fontLine(int freetypeError) {
	return "[ error ] ofTrueTypeFont: loadFontFace(): couldn't create new face for \"\"GrenmoorBold.ttf\"\": FT_Error " +
		std::to_string(freetypeError) + (freetypeError == 1 ? " INVALID FILENAME" : " unknown freetype");
}

const std::string recordingLine = "[ error ] ofFmodSoundPlayer: loadSound(): could not load \"../Resources/data/mp3/alti_3.mp3\"";
const std::string unallocatedTexture = "[warning] ofGLRenderer: drawing an unallocated texture";
const std::string fontNotAllocated = "[ error ] ofTrueTypeFont: drawString(): font not allocated";

// "q q q j" sets voice 0 sounding at "Do", which shows photograph 4; "w w k" sets voice 1
// sounding at "Si", which plays recording 3 and shows photograph 3.
const char* const keysIntoUse = "q q q j w w k";

struct Medium {
	const char* name;
	std::string file;
	std::string drawLine; // what each frame logs while the file, not loaded, would be drawn
};

const Medium recording{"Recording", "mp3/alti_3.mp3", ""};
const Medium photograph{"Photograph", "photos/hommes_4.jpg", unallocatedTexture};
const Medium frame{"Frame", "cadre1.png", unallocatedTexture};
const Medium panel{"StartPanel", "panneauDebut.jpg", unallocatedTexture};
const Medium font{"Font", "GrenmoorBold.ttf", fontNotAllocated};

enum class Damage { empty, randomBytes, truncated, huge };
const char* const damageNames[] = {"Empty", "RandomBytes", "Truncated", "Huge"};
const Colour hugeColour = {200, 40, 120};

struct BadMedium {
	const Medium* medium;
	Damage damage;
	std::string line; // the error line at set-up; empty when the file loads
};

void PrintTo(const BadMedium& bad, std::ostream* out) { *out << bad.medium->name << damageNames[int(bad.damage)]; }

const BadMedium badMedia[] = {
	{&recording, Damage::empty, recordingLine},
	{&recording, Damage::randomBytes, recordingLine},
	// The first half of an MP3 is whole frames and a cut one: the decoder plays what is there.
	{&recording, Damage::truncated, ""},
	{&photograph, Damage::empty, imageLine(photograph.file)},
	{&photograph, Damage::randomBytes, imageLine(photograph.file)},
	// JPEG decoding stops at the cut and keeps the rows it has.
	{&photograph, Damage::truncated, ""},
	{&photograph, Damage::huge, ""},
	{&frame, Damage::empty, imageLine(frame.file)},
	{&frame, Damage::randomBytes, imageLine(frame.file)},
	{&frame, Damage::truncated, imageLine(frame.file)},
	{&panel, Damage::empty, imageLine(panel.file)},
	{&panel, Damage::randomBytes, imageLine(panel.file)},
	{&panel, Damage::truncated, ""},
	// FreeType tells none of the three from a file of another format: its table directory
	// does not check out.
	{&font, Damage::empty, fontLine(FT_Err_Unknown_File_Format)},
	{&font, Damage::randomBytes, fontLine(FT_Err_Unknown_File_Format)},
	{&font, Damage::truncated, fontLine(FT_Err_Unknown_File_Format)},
};

void damage(const std::string& path, Damage how) {
	switch (how) {
	case Damage::empty:
		writeFile(path, "");
		break;
	case Damage::randomBytes: {
		std::mt19937 random(7);
		std::string bytes(65536, '\0');
		for (char& byte : bytes) {
			byte = char(random());
		}
		writeFile(path, bytes);
		break;
	}
	case Damage::truncated: {
		const std::string whole = readFile(path);
		writeFile(path, whole.substr(0, whole.size() / 2));
		break;
	}
	case Damage::huge:
		writeFlatImage(path, 8192, 8192, hugeColour, ImageFormat::jpeg);
		break;
	}
}

class BadMedia : public ::testing::TestWithParam<BadMedium> {};
} // namespace

TEST_P(BadMedia, GiveTheirLineOrLoadAndThePlayerRunsOn) {
	const BadMedium& bad = GetParam();
	const Medium& medium = *bad.medium;
	XvfbServer server(1920, 1080);
	PlayerFolder folder;
	writeFixtureMediaSet(folder.data(), {CHOIR_FONT_SOURCE, 0, {}});
	damage(folder.data() + "/" + medium.file, bad.damage);

	auto program = folder.start({"SDL_AUDIODRIVER=dummy"});
	// The first frame: the start panel (its top rows, all that a truncated copy holds), or
	// without it voice 1's silent photograph.
	const bool panelFailed = &medium == &panel && !bad.line.empty();
	ASSERT_TRUE(panelFailed ? waitForScreenColour(*program, 1040, 250, fixturePhotoColour(1, 0))
	                        : waitForScreenColour(*program, 960, 100, fixturePanelColour()))
		<< program->errorsSoFar();
	xdotool(std::string("key --delay 30 ") + keysIntoUse);
	EXPECT_TRUE(waitForScreenColour(*program, 1040, 250, fixturePhotoColour(1, 3), 20));
	if (bad.damage == Damage::huge) {
		EXPECT_TRUE(waitForScreenColour(*program, 400, 250, hugeColour, 20));
	}
	sleepSeconds(0.3);
	xdotool("key Escape");
	const ProgramResult result = program->wait(60);
	ASSERT_FALSE(result.timedOut);
	EXPECT_EQ(result.exitStatus, 0) << result.err;
	EXPECT_EQ(result.termSignal, 0);

	// Set-up's one line, and then only the lines of drawing what did not load.
	std::vector<std::string> lines = logLinesOf(result.err);
	const std::vector<std::string> output = logLinesOf(result.out);
	lines.insert(lines.end(), output.begin(), output.end());
	size_t setUpLines = 0;
	size_t drawLines = 0;
	std::vector<std::string> unexpected;
	for (const std::string& line : lines) {
		if (line == bad.line) {
			setUpLines++;
		} else if (!bad.line.empty() && line == medium.drawLine) {
			drawLines++;
		} else {
			unexpected.push_back(line);
		}
	}
	EXPECT_EQ(setUpLines, bad.line.empty() ? 0u : 1u);
	EXPECT_EQ(unexpected, std::vector<std::string>{});
	EXPECT_EQ(drawLines > 0, !bad.line.empty() && !medium.drawLine.empty()) << drawLines;
}

INSTANTIATE_TEST_SUITE_P(Player, BadMedia, ::testing::ValuesIn(badMedia),
	[](const ::testing::TestParamInfo<BadMedium>& info) {
		return std::string(info.param.medium->name) + damageNames[int(info.param.damage)];
	});
