// Bad media: one file of each kind (a recording, a photograph, a frame, the start panel, the
// font) replaced by an empty file, by random bytes, by a truncated copy or by a named pipe; a
// photograph replaced by a huge image, by the largest one the limits admit, by a GIF, or by
// /dev/zero behind a symbolic link; photographs and frames whose header claims a size that no
// texture can take (GIFs among the photographs), a frame wider than one, and a frame with a
// chunk claiming more than the file holds.
// Each gives its one log line or loads, within a bound on the player's memory; the player then
// runs, follows the keys that bring the file into use without drawing anything that did not
// load, and ends with status 0 on Escape.

#include "files.h"
#include "layout.h"
#include "mediaLines.h"
#include "mediaSet.h"
#include "pictures.h"
#include "processes.h"
#include "xServer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <iostream>
#include <random>
#include <sys/stat.h>

namespace {
std::string fontLine(int freetypeError) {
	return "[ error ] ofTrueTypeFont: loadFontFace(): couldn't create new face for \"\"GrenmoorBold.ttf\"\": "
		   "FT_Error " +
		std::to_string(freetypeError) + (freetypeError == 1 ? " INVALID FILENAME" : " unknown freetype");
}

const std::string alti3Line = recordingLine("mp3/alti_3.mp3");
const std::string unallocatedTexture = "[warning] ofGLRenderer: drawing an unallocated texture";
const std::string fontNotAllocated = "[ error ] ofTrueTypeFont: drawString(): font not allocated";

// After a first "q", which hides the start panel, "q q j" sets voice 0 sounding at "Do", which
// shows photograph 4; "w w k" sets voice 1 sounding at "Si", which plays recording 3 and shows
// photograph 3 in its frame.
const char* const keysIntoUse = "q q j w w k";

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

enum class Damage {
	empty,
	randomBytes,
	truncated,
	huge,
	claims60000,
	claims20000,
	wide,
	chunkClaim,
	largest,
	gif,
	gifClaims65535,
	gifImageClaims65535,
	pipe,
	deviceLink
};
const char* const damageNames[] = {"Empty", "RandomBytes", "Truncated", "Huge", "Claims60000", "Claims20000",
	"Wide17000", "ChunkClaims1600MiB", "Largest16384", "Gif", "GifClaims65535", "GifImageClaims65535", "Pipe",
	"DeviceLink"};
const Colour hugeColour = {200, 40, 120};

struct BadMedium {
	const Medium* medium;
	Damage damage;
	std::string line; // the error line at set-up; empty when the file loads
};

void PrintTo(const BadMedium& bad, std::ostream* out) { *out << bad.medium->name << damageNames[int(bad.damage)]; }

// Claims are tiny files, JPEG under a photograph's name and PNG under a frame's, whose header
// claims a side over llvmpipe's 16384-texel limit (and pixels over the 1 GiB an image may
// take): FreeImage would allocate and fill the whole image before reading a pixel.
const BadMedium badMedia[] = {
	{&recording, Damage::empty, alti3Line},
	{&recording, Damage::randomBytes, alti3Line},
	// The first half of an MP3 is whole frames and a cut one: the decoder plays what is there.
	{&recording, Damage::truncated, ""},
	{&recording, Damage::pipe, alti3Line},
	{&photograph, Damage::empty, imageLine(photograph.file)},
	{&photograph, Damage::randomBytes, imageLine(photograph.file)},
	// JPEG decoding stops at the cut and keeps the rows it has.
	{&photograph, Damage::truncated, ""},
	{&photograph, Damage::huge, ""},
	{&photograph, Damage::claims60000, imageLine(photograph.file)},
	{&photograph, Damage::claims20000, imageLine(photograph.file)},
	{&photograph, Damage::largest, ""},
	// GIF content under the photograph's .jpg name: read by its content. A GIF claims its size
	// twice, on its logical screen and on its first image, which FreeImage decodes at its own
	// size however small the screen: 65535 x 65535 on either is refused.
	{&photograph, Damage::gif, ""},
	{&photograph, Damage::gifClaims65535, imageLine(photograph.file)},
	{&photograph, Damage::gifImageClaims65535, imageLine(photograph.file)},
	{&photograph, Damage::pipe, imageLine(photograph.file)},
	{&photograph, Damage::deviceLink, imageLine(photograph.file)},
	{&frame, Damage::empty, imageLine(frame.file)},
	{&frame, Damage::randomBytes, imageLine(frame.file)},
	{&frame, Damage::truncated, imageLine(frame.file)},
	{&frame, Damage::claims60000, imageLine(frame.file)},
	{&frame, Damage::claims20000, imageLine(frame.file)},
	{&frame, Damage::wide, imageLine(frame.file)},
	{&frame, Damage::chunkClaim, imageLine(frame.file)},
	{&frame, Damage::pipe, imageLine(frame.file)},
	{&panel, Damage::empty, imageLine(panel.file)},
	{&panel, Damage::randomBytes, imageLine(panel.file)},
	{&panel, Damage::truncated, ""},
	{&panel, Damage::pipe, imageLine(panel.file)},
	// FreeType tells none of the three from a file of another format: its table directory
	// does not check out.
	{&font, Damage::empty, fontLine(FT_Err_Unknown_File_Format)},
	{&font, Damage::randomBytes, fontLine(FT_Err_Unknown_File_Format)},
	{&font, Damage::truncated, fontLine(FT_Err_Unknown_File_Format)},
	// Not opened, as FreeType could not open it.
	{&font, Damage::pipe, fontLine(FT_Err_Cannot_Open_Resource)},
};

ImageFormat formatOfName(const std::string& path) {
	return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0 ? ImageFormat::png : ImageFormat::jpeg;
}

void damage(const std::string& path, Damage how) {
	switch (how) {
	case Damage::empty: writeFile(path, ""); break;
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
	case Damage::huge: writeFlatImage(path, 8192, 8192, hugeColour, ImageFormat::jpeg); break;
	case Damage::claims60000:
	case Damage::claims20000: {
		const unsigned side = how == Damage::claims60000 ? 60000 : 20000;
		writeFlatImage(path, 8, 8, hugeColour, formatOfName(path));
		claimImageSize(path, side, side);
		break;
	}
	case Damage::wide: writeFlatImage(path, 17000, 1080, hugeColour, ImageFormat::png); break;
	case Damage::chunkClaim: {
		// A text chunk after the image data whose length says 1.6 GiB, followed by the end chunk
		// only: libpng would allocate the whole length before finding the file too short.
		writeFlatImage(path, 8, 8, hugeColour, ImageFormat::png);
		std::string bytes = readFile(path);
		const size_t end = bytes.size() - 12;
		ASSERT_EQ(bytes.compare(end + 4, 4, "IEND"), 0);
		bytes.insert(end, std::string("\x67\x00\x00\x25tEXt", 8));
		writeFile(path, bytes);
		break;
	}
	case Damage::largest: writeFlatImage(path, 16384, 16384, hugeColour, ImageFormat::jpeg); break;
	case Damage::gif: writeFlatImage(path, columnWidth, canvasHeight, hugeColour, ImageFormat::gif); break;
	case Damage::gifClaims65535:
	case Damage::gifImageClaims65535:
		writeFlatImage(path, 8, 8, hugeColour, ImageFormat::gif);
		(how == Damage::gifClaims65535 ? claimImageSize : claimGifImageSize)(path, 65535, 65535);
		break;
	case Damage::pipe:
		boost::filesystem::remove(path);
		ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
		break;
	case Damage::deviceLink:
		boost::filesystem::remove(path);
		boost::filesystem::create_symlink("/dev/zero", path);
		break;
	}
}

// The player's peak resident memory with the fixture set is about 450 MiB. A loaded photograph
// adds its pixels, decoded and copied (3 bytes a pixel, twice at the copy), then kept beside
// its texture (4 bytes a texel in llvmpipe): about 450 MiB more at 8192 x 8192, 1.8 GiB at
// 16384 x 16384. A claim decoded as the header says would take 1.2 GB at 20000 x 20000.
long plainPeakBoundMiB(Damage how) {
	switch (how) {
	case Damage::huge: return 1100;
	case Damage::largest: return 2600;
	default: return 600;
	}
}

// A program built with AddressSanitizer also holds shadow memory (an eighth of what it maps)
// and a quarantine of freed blocks (256 MiB at most).
long peakBoundMiB(Damage how) {
	const long plain = plainPeakBoundMiB(how);
#if defined(__SANITIZE_ADDRESS__)
	return plain + plain / 8 + 256 + 64;
#else
	return plain;
#endif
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

	const auto started = std::chrono::steady_clock::now();
	auto program = folder.start({"SDL_AUDIODRIVER=dummy"});
	// The first frame: the start panel (its top rows, all that a truncated copy holds), or
	// without it voice 1's silent photograph.
	const bool panelFailed = &medium == &panel && !bad.line.empty();
	ASSERT_TRUE(panelFailed ? waitForScreenColour(*program, photoSampleX(1), photoSampleY, fixturePhotoColour(1, 0))
							: waitForScreenColour(*program, 960, 100, fixturePanelColour()))
		<< program->errorsSoFar();
	const std::chrono::duration<double> setUp = std::chrono::steady_clock::now() - started;
	xdotool("key q");
	ASSERT_TRUE(waitForScreenColour(*program, photoSampleX(0), photoSampleY, fixturePhotoColour(0, 0), 20));
	xdotool(std::string("key --delay 30 ") + keysIntoUse);
	EXPECT_TRUE(waitForScreenColour(*program, photoSampleX(1), photoSampleY, fixturePhotoColour(1, 3), 20));
	const bool loads = bad.line.empty();
	if (&medium == &photograph && loads && bad.damage != Damage::truncated) {
		EXPECT_TRUE(waitForScreenColour(*program, photoSampleX(0), photoSampleY, hugeColour, 20));
	}
	// Nothing that did not load is drawn: a refused photograph leaves the one before it, a
	// refused frame the photograph behind it, where a failed texture would be a white box.
	const bool frameShows = &medium != &frame || loads;
	auto photographShows = [&](const Picture& picture) {
		return &medium != &photograph || loads ||
			near(picture.at(photoSampleX(0), photoSampleY), fixturePhotoColour(0, 0), 12);
	};
	auto frameSampleShows = [&](const Picture& picture) {
		return near(picture.at(columnWidth + fixtureFrameBorder / 2, photoSampleY),
			frameShows ? fixtureFrameColour(1) : fixturePhotoColour(1, 3), 12);
	};
	const Picture picture =
		screenshotWhen([&](const Picture& p) { return p.width == 1920 && photographShows(p) && frameSampleShows(p); });
	ASSERT_EQ(picture.width, 1920);
	EXPECT_TRUE(photographShows(picture));
	EXPECT_TRUE(frameSampleShows(picture));
	const long peakKiB = peakResidentKilobytes(program->processId());
	std::cout << "set-up to the first frame " << setUp.count() << " s, peak resident " << peakKiB / 1024 << " MiB\n";
	EXPECT_LT(peakKiB / 1024, peakBoundMiB(bad.damage));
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

INSTANTIATE_TEST_SUITE_P(
	Player, BadMedia, ::testing::ValuesIn(badMedia), [](const ::testing::TestParamInfo<BadMedium>& info) {
		return std::string(info.param.medium->name) + damageNames[int(info.param.damage)];
	});
