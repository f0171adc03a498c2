// The media writers' files, read back with the libraries that the player decodes them with.

#include "files.h"
#include "layout.h"
#include "mediaWriter.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Samples are interleaved, so frames() divides by the channel count and gives 0 for the empty
// Recording that a failed read returns, instead of dividing by zero.
struct Recording {
	int sampleRate = 0;
	int channels = 0;
	std::vector<float> samples; // interleaved
	size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// A file libsndfile cannot open adds a non-fatal failure and gives an empty Recording, so the
// caller's checks fail rather than the test crashing.
Recording readRecording(const std::string& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (!file) {
		ADD_FAILURE() << "libsndfile cannot read " << path << ": " << sf_strerror(nullptr);
		return {};
	}
	Recording recording{info.samplerate, info.channels, std::vector<float>(info.frames * info.channels)};
	// The vector is cut to the frames actually read, because sf_readf_float can return fewer than
	// info.frames.
	recording.samples.resize(sf_readf_float(file, recording.samples.data(), info.frames) * info.channels);
	sf_close(file);
	return recording;
}

// The frequency from 50 Hz to 2 kHz that the middle of the recording holds most strongly,
// from a Hann-windowed stretch of its first channel.
double dominantFrequency(const Recording& recording) {
	const size_t length = 8192;
	// The analysed stretch is 8192 frames long, so a shorter recording cannot be measured and
	// yields 0 Hz, which fails the caller's frequency check.
	if (recording.frames() < length) {
		ADD_FAILURE() << "recording too short to analyse";
		return 0;
	}
	// The stretch is centred, away from the soft ends: for 44100 frames it starts at (44100 -
	// 8192) / 2 = 17954.
	const size_t start = (recording.frames() - length) / 2;
	std::vector<double> windowed(length);
	for (size_t n = 0; n < length; ++n) {
		// The Hann window is 0 at both ends of the stretch, so the cut edges add little strength
		// to frequencies away from the tone.
		const double window = 0.5 - 0.5 * std::cos(2 * M_PI * n / (length - 1));
		// Only the first channel is read, at interleaved index (start + n) * channels.
		windowed[n] = window * recording.samples[(start + n) * recording.channels];
	}
	// Evaluates the Fourier sum at any frequency, not just at bin centres, by turning a phasor by
	// 2π·f/sampleRate per sample; the squared magnitude is the strength.
	auto strengthAt = [&](double frequency) {
		const std::complex<double> turn = std::polar(1.0, 2 * M_PI * frequency / recording.sampleRate);
		std::complex<double> phasor = 1, sum = 0;
		for (double value : windowed) {
			sum += value * phasor;
			phasor *= turn;
		}
		return std::norm(sum);
	};
	// Scans from `from` to `to` inclusive and keeps the first frequency with the highest strength;
	// bestStrength starts at -1, below any squared magnitude, so the first frequency tried is kept
	// to begin with.
	auto peakBetween = [&](double from, double to, double step) {
		double best = from, bestStrength = -1;
		for (double f = from; f <= to; f += step) {
			const double strength = strengthAt(f);
			if (strength > bestStrength) {
				best = f;
				bestStrength = strength;
			}
		}
		return best;
	};
	// A coarse pass in 2 Hz steps (976 evaluations over 50 to 2000 Hz), then a pass in 0.05 Hz
	// steps over ±3 Hz around its peak, about 121 more, instead of one fine scan of the whole
	// range.
	const double coarse = peakBetween(50, 2000, 2);
	return peakBetween(coarse - 3, coarse + 3, 0.05);
}

// Makes Bitmap release its image with FreeImage_Unload when it goes out of scope.
struct BitmapDeleter {
	void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// EXPECT rather than ASSERT, because an ASSERT cannot return a value; callers ASSERT_TRUE on the
// result before using it.
Bitmap readImage(const std::string& path) {
	Bitmap bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str()), path.c_str()));
	EXPECT_TRUE(bitmap) << "FreeImage cannot read " << path;
	return bitmap;
}

struct Rgba {
	int r, g, b, a;
};

// x and y from the top-left corner.
Rgba pixelAt(FIBITMAP* bitmap, int x, int y) {
	// The byte step comes from the bit depth, so only 24- and 32-bit images read correctly;
	// callers convert palette and grey images before sampling them.
	const int bytesPerPixel = FreeImage_GetBPP(bitmap) / 8;
	// FreeImage keeps scanlines bottom-up, so row y from the top is scanline height - 1 - y: y = 0
	// in a 240-row image is scanline 239.
	const BYTE* pixel = FreeImage_GetScanLine(bitmap, FreeImage_GetHeight(bitmap) - 1 - y) + x * bytesPerPixel;
	// The FI_RGBA offsets give the byte order of the platform; a 24-bit pixel counts as opaque.
	return {
		pixel[FI_RGBA_RED], pixel[FI_RGBA_GREEN], pixel[FI_RGBA_BLUE], bytesPerPixel == 4 ? pixel[FI_RGBA_ALPHA] : 255};
}

// JPEG rounding leaves a flat colour within a few levels.
void expectColourNear(Rgba actual, Colour expected, int tolerance, const std::string& where) {
	// Each channel on its own is within the tolerance; alpha is not compared.
	EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
	EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
	EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

// All the names a media set holds: the start panel and font, then for each voice its recordings,
// its frame and its photos.
std::vector<std::string> mediaSetNames() {
	std::vector<std::string> names = {startPanelName, fontName};
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		for (int note = 0; note < mediaNotesPerVoice; ++note) {
			names.push_back(recordingName(voice, note));
		}
		names.push_back(frameName(voice));
		for (int photo = 0; photo < mediaPhotosPerVoice; ++photo) {
			names.push_back(photoName(voice, photo));
		}
	}
	return names;
}
} // namespace

TEST(MediaWriter, NotesAreAGMajorScaleInEqualTemperament) {
	struct Case {
		int voice, note;
		double hertz;
	};
	const Case cases[] = {
		{0, 0, 98.00},  // G2
		{0, 3, 130.81}, // C3, Do above Si
		{0, 6, 185.00}, // F#3
		{1, 1, 220.00}, // A3
		{1, 5, 329.63}, // E4
		{2, 0, 392.00}, // G4
		{2, 6, 739.99}, // F#5
	};
	for (const Case& c : cases) {
		// The tolerance of 0.01 Hz matches the two decimals the expected values are given with.
		EXPECT_NEAR(noteFrequency(c.voice, c.note), c.hertz, 0.01) << "voice " << c.voice << " note " << c.note;
	}
}

TEST(MediaWriter, RecordingsDecodeToTheToneAskedFor) {
	struct Case {
		AudioFormat format;
		const char* name;
		int sampleRate, channels;
		bool lossless;
	};
	const Case cases[] = {
		{AudioFormat::mp3, "tone.mp3", 44100, 2, false},
		{AudioFormat::mp3, "mono.mp3", 48000, 1, false},
		{AudioFormat::wav, "tone.wav", 44100, 2, true},
		{AudioFormat::flac, "tone.flac", 48000, 1, true},
		{AudioFormat::ogg, "tone.ogg", 44100, 2, false},
	};
	TemporaryDirectory dir;
	const double frequency = 196.0, seconds = 1.0;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = dir.path() + "/" + c.name;
		writeRecording(path, c.format, synthesiseVoiceTone(frequency, seconds, c.sampleRate, c.channels), c.sampleRate,
			c.channels);
		const Recording recording = readRecording(path);
		EXPECT_EQ(recording.sampleRate, c.sampleRate);
		EXPECT_EQ(recording.channels, c.channels);
		// Lossless formats must keep exactly seconds × sampleRate frames; lossy ones may differ by
		// up to 5 % of a second, 2205 frames at 44100 Hz.
		EXPECT_NEAR(double(recording.frames()), seconds * c.sampleRate, c.lossless ? 0 : 0.05 * c.sampleRate);
		// Within 1 % of the tone: 196 ± 1.96 Hz.
		EXPECT_NEAR(dominantFrequency(recording), frequency, 0.01 * frequency);
		// front() and back() on an empty vector are undefined, hence the emptiness check before
		// them.
		if (c.lossless && !recording.samples.empty()) {
			// Soft ends: a loop or a turn at either end starts from silence, not a jump.
			EXPECT_LT(std::fabs(recording.samples.front()), 1e-3);
			EXPECT_LT(std::fabs(recording.samples.back()), 1e-3);
		}
	}
}

TEST(MediaWriter, FlatImagesDecodeToTheirSizeAndColour) {
	TemporaryDirectory dir;
	const Colour colour{200, 60, 30};
	const ImageText text{"alti 9", CHOIR_FONT_SOURCE, {255, 255, 255}, 80, 0.5};
	struct Case {
		const char* name;
		ImageFormat format;
		const ImageText* text;
		int tolerance;
		FREE_IMAGE_FORMAT type;
		FREE_IMAGE_COLOR_TYPE colours;
	};
	// PNG and JPEG must decode as 24-bit RGB and GIF as an 8-bit palette; only JPEG may differ
	// from the colour, by up to 3 levels.
	const Case cases[] = {
		{"flat.png", ImageFormat::png, nullptr, 0, FIF_PNG, FIC_RGB},
		{"flat.jpg", ImageFormat::jpeg, nullptr, 3, FIF_JPEG, FIC_RGB},
		{"text.jpg", ImageFormat::jpeg, &text, 3, FIF_JPEG, FIC_RGB},
		{"flat.gif", ImageFormat::gif, nullptr, 0, FIF_GIF, FIC_PALETTE},
		{"text.gif", ImageFormat::gif, &text, 0, FIF_GIF, FIC_PALETTE},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = dir.path() + "/" + c.name;
		writeFlatImage(path, 320, 240, colour, c.format, c.text);
		const Bitmap decoded = readImage(path);
		ASSERT_TRUE(decoded);
		EXPECT_EQ(FreeImage_GetFileType(path.c_str()), c.type);
		EXPECT_EQ(FreeImage_GetWidth(decoded.get()), 320u);
		EXPECT_EQ(FreeImage_GetHeight(decoded.get()), 240u);
		EXPECT_EQ(FreeImage_GetBPP(decoded.get()), c.colours == FIC_PALETTE ? 8u : 24u);
		EXPECT_EQ(FreeImage_GetColorType(decoded.get()), c.colours);
		// Converted to 24 bits so that pixelAt's three-byte step also works on the GIF's palette
		// image.
		const Bitmap image(FreeImage_ConvertTo24Bits(decoded.get()));
		expectColourNear(pixelAt(image.get(), 5, 5), colour, c.tolerance, "corner");
		int white = 0;
		// The middle row, y = 120 of 240, is searched for near-white pixels: the text images must
		// have some, the flat ones none, since the flat colour's green and blue stay far below
		// 240.
		for (int x = 0; x < 320; ++x) {
			const Rgba pixel = pixelAt(image.get(), x, 120);
			white += pixel.r > 240 && pixel.g > 240 && pixel.b > 240;
		}
		EXPECT_EQ(white > 0, c.text != nullptr) << "text across the middle row";
	}
}

// A GIF's claims, each read back by decoding with small sizes: the logical screen, which
// FreeImage gives as metadata, and the first image, which FreeImage decodes at its own size.
TEST(MediaWriter, GifClaimsItsScreenOrItsFirstImage) {
	TemporaryDirectory dir;
	const std::string path = dir.path() + "/claim.gif";
	// Reads one side of the GIF's logical screen from FreeImage's animation metadata, giving 0
	// after a failure if the tag is missing.
	auto logicalSide = [](FIBITMAP* image, const char* key) {
		FITAG* tag = nullptr;
		EXPECT_TRUE(FreeImage_GetMetadata(FIMD_ANIMATION, image, key, &tag)) << key;
		return tag ? *static_cast<const WORD*>(FreeImage_GetTagValue(tag)) : 0;
	};
	struct Case {
		void (*claim)(const std::string&, unsigned, unsigned);
		unsigned screenWidth, screenHeight, imageWidth, imageHeight;
	};
	// claimImageSize must change only the logical screen to 300×200 and leave the 8×8 image, and
	// claimGifImageSize the other way round.
	const Case cases[] = {{claimImageSize, 300, 200, 8, 8}, {claimGifImageSize, 8, 8, 300, 200}};
	for (const Case& c : cases) {
		// The GIF is written anew in each case, so the second claim starts from a plain 8×8 file.
		writeFlatImage(path, 8, 8, {1, 2, 3}, ImageFormat::gif);
		c.claim(path, 300, 200);
		SCOPED_TRACE(c.claim == claimImageSize ? "screen" : "first image");
		// Under 1000 bytes: the claim changes the header, not the amount of image data.
		EXPECT_LT(readFile(path).size(), 1000u);
		const Bitmap image = readImage(path);
		ASSERT_TRUE(image);
		EXPECT_EQ(logicalSide(image.get(), "LogicalWidth"), c.screenWidth);
		EXPECT_EQ(logicalSide(image.get(), "LogicalHeight"), c.screenHeight);
		EXPECT_EQ(FreeImage_GetWidth(image.get()), c.imageWidth);
		EXPECT_EQ(FreeImage_GetHeight(image.get()), c.imageHeight);
	}
}

// The claimed size is what a decoder reads from the header: a tiny file that a loader without
// a size check would take for an image of that size.
TEST(MediaWriter, ClaimedSizeIsReadFromTheHeader) {
	TemporaryDirectory dir;
	for (const ImageFormat format : {ImageFormat::png, ImageFormat::jpeg}) {
		const std::string path = dir.path() + (format == ImageFormat::png ? "/claim.png" : "/claim.jpg");
		writeFlatImage(path, 8, 8, {1, 2, 3}, format);
		claimImageSize(path, 60000, 20000);
		SCOPED_TRACE(path);
		EXPECT_LT(readFile(path).size(), 1000u);
		const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path.c_str());
		EXPECT_EQ(type, format == ImageFormat::png ? FIF_PNG : FIF_JPEG);
		// FIF_LOAD_NOPIXELS reads only the header, so the claimed 60000×20000 size is checked
		// without decoding pixels the tiny file does not hold.
		const Bitmap header(FreeImage_Load(type, path.c_str(), FIF_LOAD_NOPIXELS));
		ASSERT_TRUE(header);
		EXPECT_EQ(FreeImage_GetWidth(header.get()), 60000u);
		EXPECT_EQ(FreeImage_GetHeight(header.get()), 20000u);
	}
}

TEST(MediaWriter, FrameHasAnOpaqueBorderAndATransparentWindow) {
	TemporaryDirectory dir;
	const std::string path = dir.path() + "/cadre.png";
	const Colour colour{10, 120, 250};
	writeFramePng(path, 640, 1080, 16, colour);
	const Bitmap frame = readImage(path);
	ASSERT_TRUE(frame);
	EXPECT_EQ(FreeImage_GetWidth(frame.get()), 640u);
	EXPECT_EQ(FreeImage_GetHeight(frame.get()), 1080u);
	// An ASSERT, because pixelAt reads alpha only from 4-byte pixels.
	ASSERT_EQ(FreeImage_GetBPP(frame.get()), 32u);
	EXPECT_EQ(FreeImage_GetColorType(frame.get()), FIC_RGBALPHA);
	struct Case {
		int x, y;
		bool opaque;
	};
	// With a 16-pixel border on 640×1080, columns 0–15 and 624–639 and rows 0–15 and 1064–1079 are
	// border; (16, 16) and (623, 1063) are the corners just inside.
	const Case cases[] = {
		{0, 0, true},
		{15, 540, true},
		{624, 540, true},
		{320, 1079, true},
		{320, 15, true},
		{16, 16, false},
		{623, 1063, false},
		{320, 540, false},
	};
	for (const Case& c : cases) {
		const Rgba pixel = pixelAt(frame.get(), c.x, c.y);
		const std::string where = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
		EXPECT_EQ(pixel.a, c.opaque ? 255 : 0) << where;
		if (c.opaque) {
			expectColourNear(pixel, colour, 0, where);
		}
	}
}

TEST(MediaWriter, ImagesInTheLoadersOtherPixelFormats) {
	TemporaryDirectory dir;
	const std::string deep = dir.path() + "/deep.png";
	writeRgb16Png(deep, 8, 6, 65535, 32768, 1);
	const Bitmap deepImage = readImage(deep);
	ASSERT_TRUE(deepImage);
	ASSERT_EQ(FreeImage_GetImageType(deepImage.get()), FIT_RGB16);
	// The first pixel of scanline 0, which in FreeImage is the bottom row.
	const auto* deepPixel = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(deepImage.get(), 0));
	EXPECT_EQ(deepPixel->red, 65535);
	EXPECT_EQ(deepPixel->green, 32768);
	EXPECT_EQ(deepPixel->blue, 1);

	const std::string palette = dir.path() + "/palette.png";
	writePalettePng(palette, 8, 6, {30, 200, 90});
	const Bitmap paletteImage = readImage(palette);
	ASSERT_TRUE(paletteImage);
	EXPECT_EQ(FreeImage_GetBPP(paletteImage.get()), 8u);
	EXPECT_EQ(FreeImage_GetColorType(paletteImage.get()), FIC_PALETTE);
	EXPECT_TRUE(FreeImage_IsTransparent(paletteImage.get()));
	const Bitmap paletteRgba(FreeImage_ConvertTo32Bits(paletteImage.get()));
	// With 8 columns, x = 3 is the last pixel of the left half, which must decode transparent, and
	// x = 4 the first of the right half.
	EXPECT_EQ(pixelAt(paletteRgba.get(), 3, 2).a, 0);
	const Rgba opaque = pixelAt(paletteRgba.get(), 4, 2);
	EXPECT_EQ(opaque.a, 255);
	expectColourNear(opaque, {30, 200, 90}, 0, "right half");

	const std::string grey = dir.path() + "/grey.jpg";
	writeGreyJpeg(grey, 16, 16, 77);
	const Bitmap greyImage = readImage(grey);
	ASSERT_TRUE(greyImage);
	EXPECT_EQ(FreeImage_GetBPP(greyImage.get()), 8u);
	EXPECT_EQ(FreeImage_GetColorType(greyImage.get()), FIC_MINISBLACK);
	// A min-is-black 8-bit image stores the grey level itself, so the byte at column 8 of scanline
	// 8 is compared directly, within 2.
	EXPECT_NEAR(FreeImage_GetScanLine(greyImage.get(), 8)[8], 77, 2);
}

TEST(MediaWriter, OrientedJpegCarriesItsTagAndIsStoredUpright) {
	TemporaryDirectory dir;
	const std::string path = dir.path() + "/turned.jpg";
	const Colour top{250, 20, 20}, bottom{20, 20, 250};
	// The tag must read back as 6 while the pixels stay as written: the width is still 64, red
	// lies near the top (y = 4) and blue near the bottom (y = 44).
	writeOrientedJpeg(path, 64, 48, top, bottom, 6);
	const Bitmap image = readImage(path);
	ASSERT_TRUE(image);
	FITAG* tag = nullptr;
	ASSERT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, image.get(), "Orientation", &tag));
	EXPECT_EQ(*static_cast<const WORD*>(FreeImage_GetTagValue(tag)), 6);
	EXPECT_EQ(FreeImage_GetWidth(image.get()), 64u);
	expectColourNear(pixelAt(image.get(), 32, 4), top, 4, "top");
	expectColourNear(pixelAt(image.get(), 32, 44), bottom, 4, "bottom");
}

TEST(MediaWriter, FixtureSetLeavesOutWhatIsAskedAndIsTheSameEveryTime) {
	TemporaryDirectory first, second;
	MediaSetOptions options;
	options.fontSource = CHOIR_FONT_SOURCE;
	options.leaveOut = {recordingName(1, 2), photoName(0, 4)};
	writeFixtureMediaSet(first.path(), options);
	// The same options are written into two folders so that each wanted file can be compared byte
	// for byte.
	writeFixtureMediaSet(second.path(), options);
	for (const std::string& name : mediaSetNames()) {
		const bool wanted = options.leaveOut.count(name) == 0;
		ASSERT_EQ(fs::exists(first.path() + "/" + name), wanted) << name;
		if (wanted) {
			EXPECT_EQ(readFile(first.path() + "/" + name), readFile(second.path() + "/" + name)) << name;
		}
	}
	EXPECT_FALSE(fs::exists(first.path() + "/mp3/alti_3.mp3"));
	EXPECT_FALSE(fs::exists(first.path() + "/photos/hommes_4.jpg"));
	// The font is copied unchanged from its source.
	EXPECT_EQ(readFile(first.path() + "/" + fontName), readFile(CHOIR_FONT_SOURCE));

	const Bitmap photo = readImage(first.path() + "/" + photoName(2, 13));
	ASSERT_TRUE(photo);
	expectColourNear(pixelAt(photo.get(), 320, 540), fixturePhotoColour(2, 13), 3, "photo");
	const Bitmap frame = readImage(first.path() + "/" + frameName(1));
	ASSERT_TRUE(frame);
	// The last border column, fixtureFrameBorder - 1, must be opaque in the frame's colour, and
	// the column after it transparent.
	const Rgba border = pixelAt(frame.get(), fixtureFrameBorder - 1, 540);
	EXPECT_EQ(border.a, 255);
	expectColourNear(border, fixtureFrameColour(1), 0, "frame border");
	EXPECT_EQ(pixelAt(frame.get(), fixtureFrameBorder, 540).a, 0);
	const Bitmap panel = readImage(first.path() + "/" + startPanelName);
	ASSERT_TRUE(panel);
	expectColourNear(pixelAt(panel.get(), 960, 540), fixturePanelColour(), 3, "panel");
	EXPECT_NEAR(dominantFrequency(readRecording(first.path() + "/" + recordingName(2, 3))), noteFrequency(2, 3),
		0.01 * noteFrequency(2, 3));
}

// Every pair of fixture colours differs by at least 24 in some channel, so a pixel within 11
// levels of one colour is at least 13 from every other.
TEST(MediaWriter, FixtureColoursStayApart) {
	std::vector<Colour> colours = {fixturePanelColour(), markerRed, white, black};
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		colours.push_back(fixtureFrameColour(voice));
		for (int photo = 0; photo < mediaPhotosPerVoice; ++photo) {
			colours.push_back(fixturePhotoColour(voice, photo));
		}
	}
	for (size_t i = 0; i < colours.size(); ++i) {
		for (size_t j = i + 1; j < colours.size(); ++j) {
			const int apart = std::max({std::abs(colours[i].r - colours[j].r), std::abs(colours[i].g - colours[j].g),
				std::abs(colours[i].b - colours[j].b)});
			EXPECT_GE(apart, 24) << "colours " << i << " and " << j;
		}
	}
}

TEST(MediaWriter, DemoSetHoldsEveryFileAtItsSize) {
	const std::string data = CHOIR_DEMO_DATA;
	std::vector<std::string> found;
	// Every regular file under the demo data, by its path relative to that folder, except the
	// ".complete" file.
	for (const auto& entry : fs::recursive_directory_iterator(data)) {
		if (entry.is_regular_file() && entry.path().filename() != ".complete") {
			found.push_back(fs::relative(entry.path(), data).string());
		}
	}
	std::vector<std::string> expected = mediaSetNames();
	// Both lists are sorted, because directory iteration order is unspecified.
	std::sort(found.begin(), found.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(found, expected);
	EXPECT_EQ(expected.size(), 74u);
	// Names just past the ends of each range must not exist.
	for (const char* absent : {"mp3/hommes_0.mp3", "cadre3.png", "photos/hommes_16.jpg"}) {
		EXPECT_FALSE(fs::exists(data + "/" + absent)) << absent;
	}

	struct ImageCase {
		std::string name;
		unsigned width, height, bitsPerPixel;
	};
	// The panel is 1920×1080 RGB, each frame 640×1080 with alpha, and each photo 640×1080 RGB.
	std::vector<ImageCase> images = {{startPanelName, 1920, 1080, 24}};
	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		images.push_back({frameName(voice), 640, 1080, 32});
		for (int photo = 0; photo < mediaPhotosPerVoice; ++photo) {
			images.push_back({photoName(voice, photo), 640, 1080, 24});
		}
	}
	for (const ImageCase& c : images) {
		const Bitmap image = readImage(data + "/" + c.name);
		ASSERT_TRUE(image) << c.name;
		EXPECT_EQ(FreeImage_GetWidth(image.get()), c.width) << c.name;
		EXPECT_EQ(FreeImage_GetHeight(image.get()), c.height) << c.name;
		EXPECT_EQ(FreeImage_GetBPP(image.get()), c.bitsPerPixel) << c.name;
	}
	const Bitmap frame = readImage(data + "/" + frameName(0));
	ASSERT_TRUE(frame);
	EXPECT_EQ(pixelAt(frame.get(), 0, 0).a, 255);
	EXPECT_EQ(pixelAt(frame.get(), 320, 540).a, 0);

	for (int voice = 0; voice < mediaVoiceCount; ++voice) {
		for (int note = 0; note < mediaNotesPerVoice; ++note) {
			const std::string name = recordingName(voice, note);
			const Recording recording = readRecording(data + "/" + name);
			EXPECT_EQ(recording.sampleRate, 44100) << name;
			EXPECT_EQ(recording.channels, 2) << name;
			// At least two seconds each, 88200 frames at 44100 Hz, and tuned to their note within
			// 1 %.
			EXPECT_GE(recording.frames(), 2u * 44100) << name;
			EXPECT_NEAR(dominantFrequency(recording), noteFrequency(voice, note), 0.01 * noteFrequency(voice, note))
				<< name;
		}
	}
}
