// The image loader against files written here with FreeImage: pixel formats, row and channel
// order, and the one error line (with the name as passed, quoted) for everything unreadable.

#include "files.h"
#include "imageWriter.h"
#include "ofDataPath.h"
#include "ofGLRenderer.h"
#include "ofImage.h"
#include "ofLog.h"
#include "testWindow.h"
#include "xServer.h"

#include <FreeImage.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace {
const ofColor red(220, 30, 40);
const ofColor blue(30, 40, 220);

struct Probe {
	int x, y;
	ofColor colour;
	int tolerance; // lossy formats
};

// A bitmap of the given type and depth, filled row by row from the top.
FIBITMAP* makeBitmap(
	FREE_IMAGE_TYPE type, int width, int height, int bits, const std::function<void(BYTE* row, int y)>& fillRow) {
	FIBITMAP* bitmap = FreeImage_AllocateT(type, width, height, bits);
	for (int y = 0; y < height; ++y) {
		fillRow(FreeImage_GetScanLine(bitmap, height - 1 - y), y);
	}
	return bitmap;
}

void save(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& path, int flags = 0) {
	ASSERT_TRUE(FreeImage_Save(format, bitmap, path.c_str(), flags)) << path;
	FreeImage_Unload(bitmap);
}

// Red over blue, so that a pixel says which row and which channel order it came from.
void writeHalves(const std::string& path, FREE_IMAGE_FORMAT format, int width = 64, int height = 32) {
	save(makeBitmap(FIT_BITMAP, width, height, 24,
			 [&](BYTE* row, int y) {
				 const ofColor& c = y < height / 2 ? red : blue;
				 for (int x = 0; x < width; ++x, row += 3) {
					 row[FI_RGBA_RED] = c.r;
					 row[FI_RGBA_GREEN] = c.g;
					 row[FI_RGBA_BLUE] = c.b;
				 }
			 }),
		format, path, format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0);
}

const ofColor rgbaTexels[2][3] = {
	{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}}, {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}}};

void writeRgbaPng(const std::string& path) {
	save(makeBitmap(FIT_BITMAP, 3, 2, 32,
			 [](BYTE* row, int y) {
				 for (const ofColor& c : rgbaTexels[y]) {
					 row[FI_RGBA_RED] = c.r;
					 row[FI_RGBA_GREEN] = c.g;
					 row[FI_RGBA_BLUE] = c.b;
					 row[FI_RGBA_ALPHA] = c.a;
					 row += 4;
				 }
			 }),
		FIF_PNG, path);
}

// 4 by 2 pixels of a 16-bit type: one value in the top row, another in the bottom one.
template <class Pixel>
void writeTwoRowPng(const std::string& path, FREE_IMAGE_TYPE type, int bits, Pixel top, Pixel bottom) {
	save(makeBitmap(type, 4, 2, bits,
			 [&](BYTE* row, int y) { std::fill_n(reinterpret_cast<Pixel*>(row), 4, y == 0 ? top : bottom); }),
		FIF_PNG, path);
}

// An 8-bit bitmap whose palette holds red at index 0 and blue at index 1.
FIBITMAP* makeRedBluePaletteBitmap(int width, int height, const std::function<void(BYTE* row, int y)>& fillRow) {
	FIBITMAP* bitmap = makeBitmap(FIT_BITMAP, width, height, 8, fillRow);
	RGBQUAD* palette = FreeImage_GetPalette(bitmap);
	palette[0] = RGBQUAD{};
	palette[0].rgbRed = red.r, palette[0].rgbGreen = red.g, palette[0].rgbBlue = red.b;
	palette[1] = RGBQUAD{};
	palette[1].rgbRed = blue.r, palette[1].rgbGreen = blue.g, palette[1].rgbBlue = blue.b;
	return bitmap;
}

// Red fully transparent and blue opaque: left red, right blue.
void writeTransparentPalette(const std::string& path, FREE_IMAGE_FORMAT format) {
	FIBITMAP* bitmap = makeRedBluePaletteBitmap(4, 2, [](BYTE* row, int) {
		for (int x = 0; x < 4; ++x) {
			row[x] = x < 2 ? 0 : 1;
		}
	});
	BYTE alpha[2] = {0, 255};
	FreeImage_SetTransparencyTable(bitmap, alpha, 2);
	save(bitmap, format, path);
}

// Red over blue as palette indices, 64 x 32: a GIF's colours are exact.
void writeHalvesGif(const std::string& path) {
	save(makeRedBluePaletteBitmap(64, 32, [](BYTE* row, int y) { std::fill_n(row, 64, y < 16 ? 0 : 1); }), FIF_GIF,
		path);
}

void writeGifClaiming(
	const std::string& path, void (*claim)(const std::string&, unsigned, unsigned), unsigned width, unsigned height) {
	writeHalvesGif(path);
	claim(path, width, height);
}

void writeGreyJpeg(const std::string& path) {
	save(makeBitmap(FIT_BITMAP, 64, 32, 8,
			 [](BYTE* row, int y) {
				 for (int x = 0; x < 64; ++x) {
					 row[x] = y < 16 ? 50 : 200;
				 }
			 }),
		FIF_JPEG, path, JPEG_QUALITYSUPERB);
}

// A JPEG whose EXIF block says "turn 90 degrees clockwise" (orientation 6).
void writeRotatedJpeg(const std::string& path) {
	writeHalves(path, FIF_JPEG);
	const std::string tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
	const std::string exif = std::string("Exif\0\0", 6) + tiff;
	const std::size_t length = exif.size() + 2;
	const std::string segment = std::string("\xff\xe1") + char(length >> 8) + char(length & 0xff) + exif;
	const std::string jpeg = readFile(path);
	writeFile(path, jpeg.substr(0, 2) + segment + jpeg.substr(2));
}

void writeRandomBytes(const std::string& path) {
	std::mt19937 generator(7);
	std::string bytes(4096, '\0');
	for (char& byte : bytes) {
		byte = char(generator());
	}
	writeFile(path, bytes);
}

void writeTruncated(const std::string& path, FREE_IMAGE_FORMAT format) {
	writeHalves(path, format);
	const std::string whole = readFile(path);
	writeFile(path, whole.substr(0, whole.size() / 2));
}

unsigned maxTextureSide() {
	GLint side = 0;
	glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &side);
	return unsigned(side);
}

struct LoadCase {
	const char* what;
	std::string name;                              // as passed to the loader
	std::function<void(const std::string&)> write; // writes the file at its resolved path; none: missing
	int width, height, channels;                   // 0 channels: the load fails
	std::vector<Probe> probes;
	ofImageLoadSettings settings = {};
};

const std::vector<Probe> halves = {{0, 0, red, 8}, {63, 15, red, 8}, {0, 16, blue, 8}, {63, 31, blue, 8}};
const std::vector<Probe> exactHalves = {{0, 0, red, 0}, {63, 15, red, 0}, {0, 16, blue, 0}, {63, 31, blue, 0}};

const std::vector<LoadCase> loadCases = {
	{"JPEG: RGB, top row first", "photos/hommes_0.jpg", [](const std::string& p) { writeHalves(p, FIF_JPEG); }, 64, 32,
		3, halves},
	{"PNG with alpha: RGBA", "cadre0.png", writeRgbaPng, 3, 2, 4,
		{{0, 0, rgbaTexels[0][0], 0}, {1, 0, rgbaTexels[0][1], 0}, {2, 0, rgbaTexels[0][2], 0},
			{2, 1, rgbaTexels[1][2], 0}}},
	{"PNG content under a .jpg name loads by content", "photos/alti_3.jpg", writeRgbaPng, 3, 2, 4,
		{{1, 1, rgbaTexels[1][1], 0}}},
	{"16-bit RGB PNG: 8-bit RGB", "deep.png",
		[](const std::string& p) {
			writeTwoRowPng(p, FIT_RGB16, 48, FIRGB16{200 * 257, 100 * 257, 50 * 257}, FIRGB16{0, 0xffff, 0});
		},
		4, 2, 3, {{0, 0, {200, 100, 50}, 0}, {3, 1, {0, 255, 0}, 0}}},
	{"16-bit grey PNG: 8-bit grey", "deepgrey.png",
		[](const std::string& p) { writeTwoRowPng<WORD>(p, FIT_UINT16, 16, 100 * 257, 0xffff); }, 4, 2, 1,
		{{0, 0, {100, 100, 100}, 0}, {3, 1, {255, 255, 255}, 0}}},
	{"palette PNG with transparency: RGBA", "palette.png",
		[](const std::string& p) { writeTransparentPalette(p, FIF_PNG); }, 4, 2, 4,
		{{0, 0, {red.r, red.g, red.b, 0}, 0}, {3, 1, blue, 0}}},
	{"grey JPEG stays grey", "grey.jpg", writeGreyJpeg, 64, 32, 1,
		{{0, 0, {50, 50, 50}, 4}, {63, 31, {200, 200, 200}, 4}}},
	{"GIF: RGB, top row first", "photos/hommes_0.gif", writeHalvesGif, 64, 32, 3, exactHalves},
	{"GIF content under a .jpg name loads by content", "photos/alti_3.jpg", writeHalvesGif, 64, 32, 3, exactHalves},
	{"GIF with a transparent colour: RGBA", "palette.gif",
		[](const std::string& p) { writeTransparentPalette(p, FIF_GIF); }, 4, 2, 4,
		{{0, 0, {red.r, red.g, red.b, 0}, 0}, {3, 1, blue, 0}}},
	// FreeImage decodes the first image at its own size, not its screen's.
	{"GIF whose first image is larger than its screen", "photos/alti_3.jpg",
		[](const std::string& p) { writeGifClaiming(p, claimImageSize, 8, 8); }, 64, 32, 3, exactHalves},
	{"truncated GIF", "cut.gif",
		[](const std::string& p) {
			writeHalvesGif(p);
			const std::string whole = readFile(p);
			writeFile(p, whole.substr(0, whole.size() - 8));
		},
		0, 0, 0, {}},
	{"EXIF orientation: not turned by default", "turned.jpg", writeRotatedJpeg, 64, 32, 3, halves},
	{"EXIF orientation: turned when asked", "turned.jpg", writeRotatedJpeg, 32, 64, 3,
		{{0, 0, blue, 8}, {31, 0, red, 8}}, {false, true, false, false}},
	{"name with a double quote and an ampersand", "say \"hi\" & go.png", writeRgbaPng, 3, 2, 4, {}},
	{"zero-byte file", "panneauDebut.jpg", [](const std::string& p) { writeFile(p, ""); }, 0, 0, 0, {}},
	{"random bytes", "noise.png", writeRandomBytes, 0, 0, 0, {}},
	{"truncated PNG", "cut.png", [](const std::string& p) { writeTruncated(p, FIF_PNG); }, 0, 0, 0, {}},
	{"truncated JPEG", "cut.jpg", [](const std::string& p) { writeTruncated(p, FIF_JPEG); }, 0, 0, 0, {}},
	{"text under a .jpg name", "notes.jpg", [](const std::string& p) { writeFile(p, "not a picture\n"); }, 0, 0, 0, {}},
	{"directory where a file should be", "photos/hommes_4.jpg",
		[](const std::string& p) { boost::filesystem::create_directories(p); }, 0, 0, 0, {}},
	{"symbolic link to itself", "photos/hommes_4.jpg",
		[](const std::string& p) { boost::filesystem::create_symlink(p, p); }, 0, 0, 0, {}},
	// Neither is opened: a pipe would hold the load until a writer came, the device never ends.
	{"named pipe where a file should be", "photos/hommes_4.jpg",
		[](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, 0, 0, 0, {}},
	{"/dev/zero behind a symbolic link", "photos/hommes_4.jpg",
		[](const std::string& p) { boost::filesystem::create_symlink("/dev/zero", p); }, 0, 0, 0, {}},
	// Refused from the header, before FreeImage would allocate the pixels.
	{"wider than a texture may be", "cadre1.png",
		[](const std::string& p) { writeHalves(p, FIF_PNG, maxTextureSide() + 1, 2); }, 0, 0, 0, {}},
	{"GIF whose screen claims 65535 x 65535", "photos/hommes_0.gif",
		[](const std::string& p) { writeGifClaiming(p, claimImageSize, 65535, 65535); }, 0, 0, 0, {}},
	// 4 GiB at a byte a pixel, decoded as the image's own descriptor says.
	{"GIF whose first image claims 65535 x 65535 on a 64 x 32 screen", "photos/alti_3.jpg",
		[](const std::string& p) { writeGifClaiming(p, claimGifImageSize, 65535, 65535); }, 0, 0, 0, {}},

	{"missing file", "photos/hommes_4.jpg", nullptr, 0, 0, 0, {}},
	{"missing file with a double quote and an ampersand", "say \"hi\" & go.jpg", nullptr, 0, 0, 0, {}},
	// An image where the address would resolve as a file name: still not read.
	{"web address: nothing is fetched", "http://example.com/photos/hommes_4.jpg", writeRgbaPng, 0, 0, 0, {}},
	{"web address in capitals", "HTTPS://example.com/a.png", writeRgbaPng, 0, 0, 0, {}},
};

class ImageLoader : public testing::Test {
protected:
	static void SetUpTestSuite() {
		display = new XvfbServer(320, 240);
		window = new TestWindow(64, 64);
	}
	static void TearDownTestSuite() {
		delete window;
		delete display;
	}
	static XvfbServer* display;
	static TestWindow* window;
};
XvfbServer* ImageLoader::display = nullptr;
TestWindow* ImageLoader::window = nullptr;

std::string errorLine(const std::string& name) {
	return "[ error ] ofImage: loadImage(): couldn't load image from \"" + kit::quotedPath(name) + "\"\n";
}
} // namespace

TEST_F(ImageLoader, LoadCases) {
	for (const LoadCase& test : loadCases) {
		SCOPED_TRACE(test.what);
		TemporaryDirectory media;
		ofSetDataPathRoot(media.path() + "/");
		if (test.write) {
			boost::filesystem::create_directories(boost::filesystem::path(ofToDataPath(test.name)).parent_path());
			test.write(ofToDataPath(test.name));
		}
		ofImage image;
		testing::internal::CaptureStderr();
		const bool loaded = image.load(test.name, test.settings);
		const std::string errors = testing::internal::GetCapturedStderr();

		const bool shouldLoad = test.channels != 0;
		ASSERT_EQ(loaded, shouldLoad);
		EXPECT_EQ(errors, shouldLoad ? "" : errorLine(test.name));
		EXPECT_EQ(image.isAllocated(), shouldLoad);
		EXPECT_EQ(image.getTexture().isAllocated(), shouldLoad);
		EXPECT_EQ(image.getWidth(), test.width);
		EXPECT_EQ(image.getHeight(), test.height);
		EXPECT_EQ(image.getTexture().getWidth(), test.width);
		EXPECT_EQ(image.getTexture().getHeight(), test.height);
		EXPECT_EQ(image.getPixels().getNumChannels(), test.channels);
		for (const Probe& probe : test.probes) {
			const ofColor c = image.getPixels().getColor(probe.x, probe.y);
			SCOPED_TRACE(testing::Message() << "pixel " << probe.x << "," << probe.y);
			EXPECT_NEAR(c.r, probe.colour.r, probe.tolerance);
			EXPECT_NEAR(c.g, probe.colour.g, probe.tolerance);
			EXPECT_NEAR(c.b, probe.colour.b, probe.tolerance);
			EXPECT_EQ(c.a, probe.colour.a);
		}
	}
}

// The failure line quotes the name as passed, not the resolved path, byte for byte.
TEST_F(ImageLoader, ErrorLineQuotesTheNameAsPassed) {
	TemporaryDirectory media;
	ofSetDataPathRoot(media.path() + "/");
	ofImage image;
	testing::internal::CaptureStderr();
	image.load("photos/hommes_4.jpg");
	image.load("a\"b&c.jpg");
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		"[ error ] ofImage: loadImage(): couldn't load image from \"\"photos/hommes_4.jpg\"\"\n"
		"[ error ] ofImage: loadImage(): couldn't load image from \"\"a&\"b&&c.jpg\"\"\n");
}

TEST_F(ImageLoader, FailedLoadEmptiesAnImageThatHeldOne) {
	TemporaryDirectory media;
	ofSetDataPathRoot(media.path() + "/");
	writeRgbaPng(ofToDataPath("cadre1.png"));
	ofImage image;
	ASSERT_TRUE(image.load("cadre1.png"));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(image.load("cadre2.png"));
	testing::internal::GetCapturedStderr();
	EXPECT_FALSE(image.isAllocated());
	EXPECT_FALSE(image.getTexture().isAllocated());
	EXPECT_EQ(image.getWidth(), 0);
	EXPECT_EQ(image.getPixels().size(), 0u);
}

TEST_F(ImageLoader, ImageLibraryCanBeClosedAndStartedAgain) {
	TemporaryDirectory media;
	ofSetDataPathRoot(media.path() + "/");
	writeRgbaPng(ofToDataPath("cadre0.png"));
	ofPixels pixels;
	ofCloseFreeImage();
	ofCloseFreeImage();
	EXPECT_TRUE(ofLoadImage(pixels, "cadre0.png"));
	ofCloseFreeImage();
	EXPECT_TRUE(ofLoadImage(pixels, "cadre0.png"));
	EXPECT_EQ(pixels.getColor(0, 0), rgbaTexels[0][0]);
}

// Without a context, as when only pixels are wanted, an image is not held to a texture's size,
// only to the memory limit: 20000 x 20000 RGB would take 1.2 GB, which FreeImage would allocate
// and fill from the few bytes there are.
TEST_F(ImageLoader, WithoutAContextOnlyTheMemoryLimitApplies) {
	TemporaryDirectory media;
	ofSetDataPathRoot(media.path() + "/");
	const unsigned wide = maxTextureSide() + 1;
	writeHalves(ofToDataPath("wide.png"), FIF_PNG, wide, 2);
	writeHalves(ofToDataPath("claim.jpg"), FIF_JPEG);
	claimImageSize(ofToDataPath("claim.jpg"), 20000, 20000);
	// 4 GiB at a byte a pixel.
	writeGifClaiming(ofToDataPath("claim.gif"), claimGifImageSize, 65535, 65535);
	GLFWwindow* context = glfwGetCurrentContext();
	glfwMakeContextCurrent(nullptr);
	ofPixels pixels;
	EXPECT_TRUE(ofLoadImage(pixels, "wide.png"));
	EXPECT_EQ(pixels.getWidth(), int(wide));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(ofLoadImage(pixels, "claim.jpg"));
	EXPECT_FALSE(ofLoadImage(pixels, "claim.gif"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), errorLine("claim.jpg") + errorLine("claim.gif"));
	glfwMakeContextCurrent(context);
}
