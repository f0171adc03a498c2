// The kit's TrueType font through real FreeType and fontconfig, drawn by Mesa under a private X
// server into a frame buffer of the test's own, read back pixel by pixel.

#include "files.h"
#include "ofDataPath.h"
#include "ofTrueTypeFont.h"
#include "testWindow.h"
#include "xServer.h"

#include <GL/glew.h>
#include <boost/filesystem.hpp>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <functional>
#include <memory>

namespace fs = boost::filesystem;

namespace {
// The canvas size is used for the renderbuffer storage, the orthographic projection and the
// read-back, so every picture drawn here has these dimensions.
const int canvasWidth = 200;
const int canvasHeight = 80;
const char* fontName = "GrenmoorBold.ttf";

// The smallest box holding every pixel that differs from the background.
Box inkBox(const Picture& picture, Colour background) {
	// The box starts inverted (x0 at the width, x1 at 0), so a picture with no differing pixel
	// returns x0 >= x1; the oversized-glyph test relies on this.
	Box box{picture.width, picture.height, 0, 0};
	for (int y = 0; y < picture.height; y++) {
		for (int x = 0; x < picture.width; x++) {
			if (picture.at(x, y) != background) {
				// The box is half-open: x1 and y1 lie one past the last inked column and row. A
				// single inked pixel at (5, 7) gives {5, 7, 6, 8}.
				box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
			}
		}
	}
	return box;
}

template <class Action>
std::string errorsOf(Action action) {
	// gtest's capture redirects standard error while the action runs, so the kit's log lines come
	// back as one exact string.
	testing::internal::CaptureStderr();
	action();
	return testing::internal::GetCapturedStderr();
}

// The caller passes the name as the line shows it, quotes and escaping included.
std::string notFoundLine(const std::string& quotedName) {
	return "[ error ] ofTrueTypeFont: loadFontFace(): couldn't find font \"" + quotedName + "\"\n";
}

std::string badFaceLine(const std::string& quotedName, const std::string& codeAndName) {
	return "[ error ] ofTrueTypeFont: loadFontFace(): couldn't create new face for \"" + quotedName + "\": FT_Error " +
		codeAndName + "\n";
}

const std::string notAllocatedLine = "[ error ] ofTrueTypeFont: drawString(): font not allocated\n";

// Where FreeType itself puts the glyphs' bitmaps for a text drawn from x on baseline y.
Box freeTypeInkBox(const std::string& text, int x, int y) {
	// This reference opens the same font file through FreeType directly, at size 20 and 96 dpi.
	// Each edge of the drawn text is compared with it to within one pixel.
	FT_Library library;
	FT_Init_FreeType(&library);
	FT_Face face;
	FT_New_Face(library, CHOIR_FONT_SOURCE, 0, &face);
	// Char size is in 26.6 fixed point, so 20 * 64 means 20 points.
	FT_Set_Char_Size(face, 20 * 64, 20 * 64, 96, 96);
	// The box starts far outside any canvas and inverted, so the first glyph sets all four edges.
	Box box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
	long pen = x;
	FT_UInt previous = 0;
	for (unsigned char code : text) {
		const FT_UInt index = FT_Get_Char_Index(face, code);
		// Kerning applies only between a pair of glyphs, so the first glyph, with previous 0, gets
		// none.
		if (previous != 0) {
			FT_Vector kerning;
			FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
			// Kerning and advances are in 26.6 fixed point; dividing by 64 truncates them to whole
			// pixels.
			pen += kerning.x / 64;
		}
		FT_Load_Glyph(face, index, FT_LOAD_RENDER);
		const FT_GlyphSlot slot = face->glyph;
		const int left = static_cast<int>(pen) + slot->bitmap_left;
		// bitmap_top is measured upward from the baseline, while canvas y grows downward, hence
		// the subtraction.
		const int top = y - slot->bitmap_top;
		box = {std::min(box.x0, left), std::min(box.y0, top),
			std::max(box.x1, left + static_cast<int>(slot->bitmap.width)),
			std::max(box.y1, top + static_cast<int>(slot->bitmap.rows))};
		pen += slot->advance.x / 64;
		previous = index;
	}
	FT_Done_Face(face);
	FT_Done_FreeType(library);
	return box;
}

uint8_t blended(int source, int alpha, int destination) {
	// This is a source-over blend rounded to the nearest value. For source 255, alpha 130 and
	// destination 0, the sum is (33150 + 0 + 127) / 255 = 130.
	return uint8_t((source * alpha + destination * (255 - alpha) + 127) / 255);
}
} // namespace

class FontTest : public testing::Test {
protected:
	// One X server and one context serve the whole suite. A failure is recorded rather than
	// thrown, so that each test's SetUp fails on it.
	static void SetUpTestSuite() {
		server = std::make_unique<XvfbServer>(640, 480);
		contextProblem = openContext();
	}

	static void TearDownTestSuite() {
		// The font shutdown runs first, while the window and its context still exist.
		ofTrueTypeShutdown();
		// frameBuffer stays 0 when the window could not be made, and then there is nothing to
		// delete.
		if (frameBuffer != 0) {
			glDeleteFramebuffers(1, &frameBuffer);
			glDeleteRenderbuffers(1, &colourBuffer);
		}
		// The window goes before the X server it was opened on.
		window.reset();
		server.reset();
	}

	// A hidden window for its OpenGL 2.1 context and a frame buffer of our own to draw into.
	// Returns what went wrong, else "": each test fails on it rather than being skipped.
	static std::string openContext() {
		try {
			window = std::make_unique<TestWindow>(64, 64);
		} catch (const std::exception& failure) {
			return failure.what();
		}

		glGenRenderbuffers(1, &colourBuffer);
		glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
		// RGBA8 storage keeps an alpha channel for readBack to check.
		glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, canvasWidth, canvasHeight);
		glGenFramebuffers(1, &frameBuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
		if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
			return "frame buffer incomplete";
		}

		// Canvas pixels from the top-left corner, y downward.
		glViewport(0, 0, canvasWidth, canvasHeight);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		// Bottom and top are swapped, so y 0 is the top row and a baseline at y 50 lies 50 rows
		// down.
		glOrtho(0, canvasWidth, canvasHeight, 0, -1, 1);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		return "";
	}

	void SetUp() override {
		// If the suite's context could not be opened, every test stops here with the reason.
		ASSERT_EQ(contextProblem, "");
		// Each test gets a fresh data folder; the trailing slash on the root lets the bare file
		// name resolve inside it.
		fs::copy_file(CHOIR_FONT_SOURCE, data.path() + "/" + fontName);
		ofSetDataPathRoot(data.path() + "/");
		// Blending is reset so that each test starts from the same state in the shared context.
		glDisable(GL_BLEND);
		glBlendFunc(GL_ONE, GL_ZERO);
	}

	ofTrueTypeFont loadedFont(int size = 20, bool antialiased = true) {
		ofTrueTypeFont font;
		// These are the same arguments the load cases use. EXPECT, not ASSERT, is needed because
		// gtest's ASSERT works only in functions returning void.
		EXPECT_TRUE(font.load(fontName, size, antialiased, true, false, 0.3f, 0));
		return font;
	}

	static void clear(Colour background) {
		glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, 1);
		glClear(GL_COLOR_BUFFER_BIT);
	}

	static Picture drawn(const ofTrueTypeFont& font, const std::string& text, float x, float y, Colour background,
		GLubyte alpha = 255, Colour colour = {255, 255, 255}) {
		clear(background);
		// drawString is expected to take this current colour and alpha for the text.
		glColor4ub(colour.r, colour.g, colour.b, alpha);
		font.drawString(text, x, y);
		return readBack();
	}

	// With alpha: a glyph that blends wrongly can leave the colour right and the alpha wrong.
	static Picture readBack() { return readFrameBuffer(canvasWidth, canvasHeight, true); }

	// The pixels that a glyph covers completely: opaque white text over black leaves them white.
	static std::vector<std::pair<int, int>> fullyCovered(
		const ofTrueTypeFont& font, const std::string& text, float x, float y) {
		// Only pixels a glyph covers fully come out exactly white on black; partly covered edge
		// pixels are grey and are left out.
		const Picture picture = drawn(font, text, x, y, {0, 0, 0});
		std::vector<std::pair<int, int>> pixels;
		for (int py = 0; py < canvasHeight; py++) {
			for (int px = 0; px < canvasWidth; px++) {
				if (picture.at(px, py) == white) {
					pixels.emplace_back(px, py);
				}
			}
		}
		return pixels;
	}

	// The data folder belongs to the test instance, so each test has its own.
	TemporaryDirectory data;

	static std::unique_ptr<XvfbServer> server;
	static std::string contextProblem;
	static std::unique_ptr<TestWindow> window;
	static GLuint frameBuffer;
	static GLuint colourBuffer;
};

std::unique_ptr<XvfbServer> FontTest::server;
std::string FontTest::contextProblem;
std::unique_ptr<TestWindow> FontTest::window;
// A value of 0 means no frame buffer was created, which TearDownTestSuite checks.
GLuint FontTest::frameBuffer = 0;
GLuint FontTest::colourBuffer = 0;

TEST_F(FontTest, LoadResultsAndErrorLines) {
	using Prepare = std::function<void(const std::string& folder)>;
	const Prepare nothing = [](const std::string&) {};
	// This file is not in the case folder, so loading it by this name must come from the system
	// fonts.
	const std::string systemFile = fs::path(CHOIR_FONT_SOURCE).filename().string();
	struct Case {
		const char* what;
		std::string requested;
		Prepare prepare;
		bool loads;
		std::string errors;
	};
	const std::vector<Case> cases = {
		{"a TrueType font in the data folder", fontName,
			[](const std::string& folder) { fs::copy_file(CHOIR_FONT_SOURCE, folder + "/GrenmoorBold.ttf"); }, true,
			""},
		{"a missing file, no system font of that name", fontName, nothing, false, notFoundLine("\"GrenmoorBold.ttf\"")},
		{"a text file under the font's name", fontName,
			[](const std::string& folder) { writeFile(folder + "/GrenmoorBold.ttf", "not a font at all\n"); }, false,
			badFaceLine("\"GrenmoorBold.ttf\"", "2 unknown freetype")},
		{"a zero-byte file", fontName, [](const std::string& folder) { writeFile(folder + "/GrenmoorBold.ttf", ""); },
			false, badFaceLine("\"GrenmoorBold.ttf\"", "2 unknown freetype")},
		{"a directory under the font's name", fontName,
			[](const std::string& folder) { fs::create_directory(folder + "/GrenmoorBold.ttf"); }, false,
			badFaceLine("\"GrenmoorBold.ttf\"", "2 unknown freetype")},
		{"a missing name with a double quote and an ampersand", "Gren\"moor&Bold.ttf", nothing, false,
			notFoundLine("\"Gren&\"moor&&Bold.ttf\"")},
		{"a bad file whose name has a double quote and an ampersand", "Gren\"moor&Bold.ttf",
			[](const std::string& folder) { writeFile(folder + "/Gren\"moor&Bold.ttf", "text"); }, false,
			badFaceLine("\"Gren&\"moor&&Bold.ttf\"", "2 unknown freetype")},
		{"a system font by its exact file name", systemFile, nothing, true, ""},
		{"a system font by its exact family name", "DejaVu Sans", nothing, true, ""},
		{"a system file name in other letter case", "dejavusans-bold.ttf", nothing, false,
			notFoundLine("\"dejavusans-bold.ttf\"")},
		{"part of a system family name", "DejaVu", nothing, false, notFoundLine("\"DejaVu\"")},
	};
	// Each case first loads a good font from the test's data folder, then switches the root to the
	// case's folder and loads again. A failed load must leave isLoaded false even though the font
	// held a face.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		TemporaryDirectory folder;
		c.prepare(folder.path());
		// A font that held a face before must not count as loaded after a failed load.
		ofSetDataPathRoot(data.path() + "/");
		ofTrueTypeFont font = loadedFont();
		ofSetDataPathRoot(folder.path() + "/");
		bool loaded = false;
		// An expected empty string means nothing may be written to standard error.
		EXPECT_EQ(errorsOf([&] { loaded = font.load(c.requested, 20, true, true, false, 0.3f, 0); }), c.errors);
		EXPECT_EQ(loaded, c.loads);
		EXPECT_EQ(font.isLoaded(), c.loads);
	}
}

TEST_F(FontTest, TextStartsAtXOnTheBaselineWithAdvancesAndKerning) {
	const ofTrueTypeFont font = loadedFont();
	struct Case {
		std::string text;
		int x, y;
	};
	// "-Sol" rests on the baseline, "py" descends below it, "AV" is kerned.
	for (const Case& c : std::vector<Case>{{"-Sol", 7, 50}, {"-Fa#", 30, 40}, {"py", 12, 40}, {"AV", 20, 50}}) {
		SCOPED_TRACE(c.text);
		const Box expected = freeTypeInkBox(c.text, c.x, c.y);
		const Box ink = inkBox(drawn(font, c.text, static_cast<float>(c.x), static_cast<float>(c.y), black), black);
		EXPECT_NEAR(ink.x0, expected.x0, 1) << ink;
		EXPECT_NEAR(ink.x1, expected.x1, 1) << ink;
		EXPECT_NEAR(ink.y0, expected.y0, 1) << ink;
		EXPECT_NEAR(ink.y1, expected.y1, 1) << ink;
		// The ink must never start left of the x passed to drawString.
		EXPECT_GE(ink.x0, c.x);
	}
	// Sanity of the reference itself: "-Sol" ends in the row just above the baseline, "py" descends.
	EXPECT_EQ(freeTypeInkBox("-Sol", 0, 50).y1, 50);
	// The descenders must reach at least row 55, five rows under the baseline.
	EXPECT_GT(freeTypeInkBox("py", 0, 50).y1, 55);
}

TEST_F(FontTest, CoveredPixelsTakeTheCurrentColourAndAlpha) {
	const ofTrueTypeFont font = loadedFont();
	// The covered pixels are found once, in white on black, and then checked under each colour.
	const auto covered = fullyCovered(font, "-Sol", 7, 50);
	// More than 100 pixels keeps the check from passing on an almost empty set.
	ASSERT_GT(covered.size(), 100u);
	const Colour background{40, 90, 160};
	struct Case {
		Colour colour;
		int alpha;
	};
	for (const Case& c : std::vector<Case>{{{255, 255, 255}, 255}, {{255, 255, 255}, 130}, {{205, 23, 25}, 130}}) {
		SCOPED_TRACE("alpha " + std::to_string(c.alpha) + ", red " + std::to_string(c.colour.r));
		const Picture picture = drawn(font, "-Sol", 7, 50, background, static_cast<GLubyte>(c.alpha), c.colour);
		// For red 205 at alpha 130 over background red 40: (26650 + 5000 + 127) / 255 gives 124.
		const Colour expected{blended(c.colour.r, c.alpha, background.r), blended(c.colour.g, c.alpha, background.g),
			blended(c.colour.b, c.alpha, background.b)};
		int wrong = 0;
		for (const auto& [x, y] : covered) {
			// Each channel may be off by one.
			wrong += !near(picture.at(x, y), expected, 1);
		}
		EXPECT_EQ(wrong, 0) << "expected " << expected;
		// Pixel (2, 2) lies left of x 7, where the ink starts, so it must keep the background.
		EXPECT_EQ(picture.at(2, 2), background);
	}
}

TEST_F(FontTest, BlendingIsOnForTheTextAndRestoredAfterwards) {
	const ofTrueTypeFont font = loadedFont();
	const auto covered = fullyCovered(font, "-Sol", 7, 50);
	ASSERT_FALSE(covered.empty());
	const auto [x, y] = covered.front();
	struct Case {
		const char* what;
		bool enabled;
		GLenum sourceRgb, destinationRgb, sourceAlpha, destinationAlpha;
		bool texture2d;
	};
	const std::vector<Case> cases = {
		{"blending off", false, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO, false},
		{"the renderer's alpha blending", true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
			GL_ONE_MINUS_SRC_ALPHA, false},
		{"additive, separate alpha, 2D textures on", true, GL_ONE, GL_ONE, GL_ZERO, GL_ONE, true},
	};
	GLuint otherTexture;
	glGenTextures(1, &otherTexture);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// Each case sets this state before drawing; after drawing, every piece of it must read
		// back unchanged.
		c.enabled ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
		glBlendFuncSeparate(c.sourceRgb, c.destinationRgb, c.sourceAlpha, c.destinationAlpha);
		c.texture2d ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
		// A different texture is bound here; it must still be bound after the text is drawn.
		glBindTexture(GL_TEXTURE_2D, otherTexture);
		glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

		const Picture picture = drawn(font, "-Sol", 7, 50, {0, 0, 0}, 130);
		// Whatever blend state the test set, alpha 130 white over black must give 130. The
		// additive case alone would give 255, so the text is drawn with alpha blending.
		EXPECT_EQ(picture.at(x, y), (Colour{130, 130, 130}));

		GLint value;
		EXPECT_EQ(glIsEnabled(GL_BLEND), c.enabled ? GL_TRUE : GL_FALSE);
		glGetIntegerv(GL_BLEND_SRC_RGB, &value);
		EXPECT_EQ(static_cast<GLenum>(value), c.sourceRgb);
		glGetIntegerv(GL_BLEND_DST_RGB, &value);
		EXPECT_EQ(static_cast<GLenum>(value), c.destinationRgb);
		glGetIntegerv(GL_BLEND_SRC_ALPHA, &value);
		EXPECT_EQ(static_cast<GLenum>(value), c.sourceAlpha);
		glGetIntegerv(GL_BLEND_DST_ALPHA, &value);
		EXPECT_EQ(static_cast<GLenum>(value), c.destinationAlpha);
		EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texture2d ? GL_TRUE : GL_FALSE);
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
		EXPECT_EQ(static_cast<GLuint>(value), otherTexture);
		glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
		EXPECT_EQ(value, GL_REPLACE);
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
	// The context is shared by the suite, so texturing is turned off and the texture deleted for
	// the tests that follow.
	glDisable(GL_TEXTURE_2D);
	glDeleteTextures(1, &otherTexture);
}

// Nearest sampling ignores a quarter-pixel shift of the text; linear sampling blends across it.
TEST_F(FontTest, AtlasIsSampledLinearlyOnlyFromSize21WhenAntialiased) {
	struct Case {
		int size;
		bool antialiased;
		bool linear;
	};
	for (const Case& c : std::vector<Case>{{20, true, false}, {21, true, true}, {21, false, false}}) {
		SCOPED_TRACE("size " + std::to_string(c.size) + (c.antialiased ? ", antialiased" : ", not antialiased"));
		const ofTrueTypeFont font = loadedFont(c.size, c.antialiased);
		const Picture straight = drawn(font, "-Sol", 7, 50, {0, 0, 0});
		// A quarter-pixel shift leaves the picture identical under nearest sampling; under linear
		// sampling it changes.
		const Picture shifted = drawn(font, "-Sol", 7.25f, 50, {0, 0, 0});
		EXPECT_EQ(straight == shifted, !c.linear);
	}
}

TEST_F(FontTest, FontWithoutFaceDrawsNothingAndSaysSoAtEachCall) {
	ofTrueTypeFont neverLoaded;
	ofTrueTypeFont failedAfterAGoodLoad = loadedFont();
	// The error text is discarded; only the font's state after the failed load matters.
	errorsOf([&] { failedAfterAGoodLoad.load("missing.ttf", 20); });
	ofTrueTypeFont movedFrom = loadedFont();
	const ofTrueTypeFont movedTo(std::move(movedFrom));
	const std::vector<std::pair<const char*, const ofTrueTypeFont*>> fonts = {{"never loaded", &neverLoaded},
		{"failed after a good load", &failedAfterAGoodLoad}, {"moved from", &movedFrom}};
	const Colour background{40, 90, 160};
	clear(background);
	const Picture before = readBack();
	for (const auto& [what, font] : fonts) {
		SCOPED_TRACE(what);
		EXPECT_FALSE(font->isLoaded());
		// The init-capture copies the pointer, since before C++20 a lambda cannot capture a
		// structured binding directly.
		const std::string errors = errorsOf([&, font = font] {
			glColor4ub(255, 255, 255, 255);
			// Three calls must give three lines: the error is written at every call.
			for (int call = 0; call < 3; call++) {
				font->drawString("-Sol", 7, 50);
			}
		});
		EXPECT_EQ(errors, notAllocatedLine + notAllocatedLine + notAllocatedLine);
		// A font without a face must leave the frame exactly as it was.
		EXPECT_TRUE(readBack() == before);
	}
}

TEST_F(FontTest, MovedFontDrawsAsTheOriginal) {
	ofTrueTypeFont original = loadedFont();
	const Picture expected = drawn(original, "-Fa#", 7, 50, {0, 0, 0});
	ofTrueTypeFont constructed(std::move(original));
	EXPECT_TRUE(drawn(constructed, "-Fa#", 7, 50, {0, 0, 0}) == expected);
	// assigned already holds a size 30 font, which the move assignment must replace.
	ofTrueTypeFont assigned = loadedFont(30);
	assigned = std::move(constructed);
	EXPECT_TRUE(drawn(assigned, "-Fa#", 7, 50, {0, 0, 0}) == expected);
	EXPECT_FALSE(constructed.isLoaded());
}

TEST_F(FontTest, AFontFileEmptiedAfterLoadingChangesNothing) {
	ofTrueTypeFont font = loadedFont();
	const Picture expected = drawn(font, "-Fa# VERSION 1.2", 7, 50, {0, 0, 0});
	// Emptied in place, as a media folder changed under a running player.
	std::ofstream(data.path() + "/" + fontName, std::ios::trunc).close();
	EXPECT_TRUE(drawn(font, "-Fa# VERSION 1.2", 7, 50, {0, 0, 0}) == expected);
}

TEST_F(FontTest, AFaceWhoseGlyphsAreThousandsOfPixelsAcrossLoadsWithoutThem) {
	// A damaged face (found by fuzzing) whose every glyph outline is about 5800 x 3500 pixels at
	// 20 pt: rendered, its 95 glyphs would take gigabytes and minutes.
	fs::copy_file(std::string(CHOIR_SOURCE_DIR) + "/fuzz/corpus/font/oversized-glyphs.ttf",
		data.path() + "/" + fontName, fs::copy_options::overwrite_existing);
	ofTrueTypeFont font;
	// The load must still succeed.
	EXPECT_TRUE(font.load(fontName, 20, true, true, false, 0.3f, 0));
	const Picture picture = drawn(font, "-Sol", 7, 50, black);
	const Box ink = inkBox(picture, black);
	// An inverted box means no pixel was inked.
	EXPECT_TRUE(ink.x0 >= ink.x1 && ink.y0 >= ink.y1) << "ink from " << ink.x0 << "," << ink.y0;
}
