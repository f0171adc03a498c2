// The kit's renderer drawing for real (Mesa under Xvfb): style, shapes and textures read back
// from a 1920 by 1080 canvas, the canvas's begin/end and its scaled draw into the window.

#include "layout.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofImage.h"
#include "testWindow.h"
#include "xServer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {
// Drives the kit's OpenGL renderer in a real context and checks its drawing by reading pixels back
// from the canvas and the window. The suite opens one display and one test window that all its
// tests share. Before each test the graphics defaults are reset and a frame is started; after each
// test the frame is finished. Small helpers read raw GL state (viewport, matrices, current colour,
// bound frame buffer), so the tests can compare it with the kit's style. drawnInto runs a drawing
// between a canvas's begin and end and returns the canvas's pixels for colourNear to check.
const int windowWidth = 640;
const int windowHeight = 360;

// A snapshot of the fixed-function view, so a test can prove that begin/end put it back.
// std::array equality compares each float exactly, so any change at all, even in rounding, counts
// as different.
struct GLView {
	std::array<GLint, 4> viewport;
	std::array<GLfloat, 16> projection, modelView;
	bool operator==(const GLView& o) const {
		return viewport == o.viewport && projection == o.projection && modelView == o.modelView;
	}
};

GLView currentView() {
	GLView view;
	glGetIntegerv(GL_VIEWPORT, view.viewport.data());
	glGetFloatv(GL_PROJECTION_MATRIX, view.projection.data());
	glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView.data());
	return view;
}

// GL keeps the colour as floats from 0 to 1. Rounding to the nearest integer after scaling by 255
// makes a byte survive the round trip: 130 is stored as about 0.5098 and comes back as 130.
// Truncating could turn a value stored a little low into 129.
ofColor currentGLColour() {
	GLfloat c[4];
	glGetFloatv(GL_CURRENT_COLOR, c);
	return ofColor(std::lround(c[0] * 255), std::lround(c[1] * 255), std::lround(c[2] * 255), std::lround(c[3] * 255));
}

// 0 is the window's default frame buffer. Any other value means a canvas is still bound.
GLint boundFrameBuffer() {
	GLint bound = 0;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
	return bound;
}

// Alpha is not compared: the canvas and the window have none.
testing::AssertionResult colourNear(const Picture& pixels, int x, int y, Colour expected, int tolerance = 0) {
	return pixelIs(pixels, x, y, expected, tolerance);
}
// Drops the alpha of the ofColor, as the comment above explains.
testing::AssertionResult colourNear(const Picture& pixels, int x, int y, const ofColor& expected, int tolerance = 0) {
	return colourNear(pixels, x, y, Colour{expected.r, expected.g, expected.b}, tolerance);
}

class Renderer : public testing::Test {
protected:
	// Made once for the whole suite and deleted in reverse order in TearDownTestSuite. Until then
	// both pointers are null.
	static void SetUpTestSuite() {
		display = new XvfbServer(1920, 1080);
		window = new TestWindow(windowWidth, windowHeight);
	}
	static void TearDownTestSuite() {
		delete window;
		delete display;
	}
	// startRender comes before setupScreen. Because the background is cleared automatically, the
	// first frame clears the window to the default grey that the first test checks.
	void SetUp() override {
		ofGLRenderer& renderer = ofGetGLRenderer();
		renderer.setupGraphicDefaults();
		renderer.startRender(windowWidth, windowHeight);
		renderer.setupScreen(windowWidth, windowHeight);
	}
	// Tests that call startRender again leave their frame open, and this call finishes it.
	void TearDown() override { ofGetGLRenderer().finishRender(); }

	// The canvas of the application: 1920 by 1080 RGB, cleared to a known colour here.
	static void allocateCanvas(ofFbo& canvas, const ofColor& ground) {
		// ASSERT_TRUE in a helper returns only from the helper, so a failed allocation does not
		// stop the calling test.
		canvas.allocate(1920, 1080, GL_RGB, 0);
		ASSERT_TRUE(canvas.isAllocated());
		canvas.begin();
		ofBackground(ground.r, ground.g, ground.b);
		canvas.end();
	}
	// The read-back happens after end, once the drawing has finished and the window's buffer is
	// bound again. Tests index the returned Picture with y = 0 as the top row.
	static Picture drawnInto(ofFbo& canvas, const std::function<void()>& drawing) {
		canvas.begin();
		drawing();
		canvas.end();
		ofPixels pixels;
		canvas.readToPixels(pixels);
		return pictureOf(pixels);
	}

	static XvfbServer* display;
	static TestWindow* window;
};
XvfbServer* Renderer::display = nullptr;
TestWindow* Renderer::window = nullptr;

} // namespace

TEST_F(Renderer, StartsWithTheKitsDefaultStyle) {
	const ofStyle& style = ofGetStyle();
	EXPECT_EQ(style.color, ofColor(255, 255, 255, 255));
	EXPECT_EQ(style.bgColor, ofColor(200, 200, 200, 255));
	EXPECT_TRUE(style.bFill);
	EXPECT_EQ(style.rectMode, OF_RECTMODE_CORNER);
	EXPECT_EQ(style.blendingMode, OF_BLENDMODE_ALPHA);
	EXPECT_TRUE(ofGetGLRenderer().getBackgroundAuto());
	EXPECT_TRUE(ofGetUsingArbTex());
	EXPECT_EQ(currentGLColour(), ofColor(255, 255, 255, 255));
	// Default blending is standard alpha blending: source times alpha plus destination times one
	// minus alpha.
	EXPECT_TRUE(glIsEnabled(GL_BLEND));
	GLint source = 0, destination = 0;
	glGetIntegerv(GL_BLEND_SRC, &source);
	glGetIntegerv(GL_BLEND_DST, &destination);
	EXPECT_EQ(source, GL_SRC_ALPHA);
	EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
	// The first frame's window clear is the initial grey.
	EXPECT_TRUE(colourNear(window->readPixels(), 10, 10, ofColor(200, 200, 200)));
}

// The style and the fixed-function colour (which text and textures draw with) agree.
TEST_F(Renderer, SetColourAndHexColour) {
	// The cases run in order in one frame, so each case starts from the previous one's colour. The
	// fourth case uses this to show that a hex colour does not keep the earlier alpha of 10. For
	// example, 0xCD1719 splits into the bytes 0xCD = 205, 0x17 = 23 and 0x19 = 25. In 0x7F00FF00
	// only the low 24 bits 0x00FF00 count, so the top byte 0x7F is not read as alpha.
	const struct {
		const char* what;
		std::function<void()> set;
		ofColor expected;
	} cases[] = {
		{"translucent white", [] { ofSetColor(255, 255, 255, 130); }, {255, 255, 255, 130}},
		{"alpha defaults to opaque", [] { ofSetColor(1, 2, 3); }, {1, 2, 3, 255}},
		{"hex marker red", [] { ofSetHexColor(0xCD1719); }, {205, 23, 25, 255}},
		{"hex sets alpha 255 after a translucent colour",
			[] {
				ofSetColor(9, 9, 9, 10);
				ofSetHexColor(0x123456);
			},
			{0x12, 0x34, 0x56, 255}},
		{"hex ignores bits above 23", [] { ofSetHexColor(0x7F00FF00); }, {0, 255, 0, 255}},
	};
	// Each case checks both the style and the GL current colour, because text and textures draw
	// with the GL colour.
	for (const auto& test : cases) {
		SCOPED_TRACE(test.what);
		test.set();
		EXPECT_EQ(ofGetStyle().color, test.expected);
		EXPECT_EQ(currentGLColour(), test.expected);
	}
}

// Draws with tolerance 0, so every edge pixel must be exactly covered or exactly untouched; any
// antialiasing would fail. The first rectangle spans x 636 to 701 and y 952 to 991. The triangle's
// slanted edges are y = 952 + (x - 702) and y = 992 - (x - 702), tested at pixel centres. For
// (711, 962) the upper edge at x 711.5 is at y 961.5, above the centre 962.5, so the pixel is
// covered. For (713, 962) the edge is at 963.5, so it is not.
TEST_F(Renderer, RectangleAndTriangleCoverTheirCanvasPixels) {
	ofFbo canvas;
	allocateCanvas(canvas, ofColor(0, 0, 0));
	const Picture pixels = drawnInto(canvas, [] {
		ofSetHexColor(0xCD1719);
		ofDrawRectangle(636, 952, 66, 40);
		ofDrawTriangle(702, 952, 702, 992, 722, 972);
		ofDrawRectangle(0, 352, 66, 40);
		// This rectangle ends exactly at the canvas corner (1919, 1079), so nothing is clipped off
		// the last row or column.
		ofDrawRectangle(1900, 1070, 20, 10);
	});
	const struct {
		int x, y;
		bool covered;
	} probes[] = {
		// Rectangle from (636, 952) to (702, 992): its corner pixels and the pixels just outside.
		{636, 952, true},
		{701, 952, true},
		{636, 991, true},
		{701, 991, true},
		{635, 960, false},
		{660, 951, false},
		{660, 992, false},
		{635, 991, false},
		// Tip: the right edge of the rectangle to the point (722, 972).
		{702, 972, true},
		{720, 972, true},
		{722, 972, false},
		{711, 962, true},
		{713, 962, false},
		{710, 982, true},
		{712, 982, false},
		{703, 951, false},
		{703, 992, false},
		// Top-left origin, y downward; the canvas's last row and column.
		{0, 352, true},
		{65, 391, true},
		{66, 370, false},
		{0, 351, false},
		{0, 392, false},
		{1919, 1079, true},
		{1900, 1070, true},
		{1899, 1075, false},
		{1910, 1069, false},
	};
	for (const auto& probe : probes) {
		EXPECT_TRUE(colourNear(pixels, probe.x, probe.y, probe.covered ? markerRed : black));
	}
}

// Texel for pixel at natural size, multiplied by the colour, then blended by source alpha.
TEST_F(Renderer, TextureAtNaturalSizeModulatedAndAlphaBlended) {
	const ofColor ground(40, 80, 120);
	const ofColor texels[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
		{{200, 200, 200, 255}, {100, 150, 250, 255}, {255, 255, 255, 64}}};
	ofPixels image;
	// Three columns by two rows with four channels. The offset (y * 3 + x) * 4 is row-major, so
	// texel (2, 1) starts at byte 20.
	image.allocate(3, 2, 4);
	for (int y = 0; y < 2; ++y) {
		for (int x = 0; x < 3; ++x) {
			const ofColor& t = texels[y][x];
			unsigned char* p = image.getData() + (y * 3 + x) * 4;
			p[0] = t.r, p[1] = t.g, p[2] = t.b, p[3] = t.a;
		}
	}
	ofTexture texture;
	texture.allocate(image);
	ASSERT_TRUE(texture.isAllocated());
	// Rectangle textures are used because ofGetUsingArbTex is on by default, as the first test
	// checks.
	EXPECT_EQ(texture.getTextureTarget(), GL_TEXTURE_RECTANGLE_ARB);

	ofFbo canvas;
	allocateCanvas(canvas, ground);
	const ofColor tint(255, 128, 0, 255);
	const Picture pixels = drawnInto(canvas, [&] {
		// The first copy draws with the opaque white colour set in SetUp; the second draws after
		// the tint.
		texture.draw(100, 50);
		ofSetColor(tint.r, tint.g, tint.b, tint.a);
		texture.draw(200, 50);
	});
	// The expected pixel is texel × colour / 255 × alpha + ground × (1 − alpha), where alpha is
	// the texel alpha times the colour alpha. For texel (0, 255, 0, 128) drawn in white over green
	// ground 80, alpha is about 0.502, so green = 128 + 39.84 ≈ 168. The tolerance of 2 allows for
	// the GPU's rounding.
	auto blended = [&](const ofColor& t, const ofColor& colour) {
		auto channel = [&](int texel, int c, int under) {
			const float alpha = (t.a / 255.f) * (colour.a / 255.f);
			return int(std::lround(texel * (c / 255.f) * alpha + under * (1 - alpha)));
		};
		return ofColor(
			channel(t.r, colour.r, ground.r), channel(t.g, colour.g, ground.g), channel(t.b, colour.b, ground.b));
	};
	for (int y = 0; y < 2; ++y) {
		for (int x = 0; x < 3; ++x) {
			EXPECT_TRUE(colourNear(pixels, 100 + x, 50 + y, blended(texels[y][x], ofColor(255, 255, 255)), 2));
			EXPECT_TRUE(colourNear(pixels, 200 + x, 50 + y, blended(texels[y][x], tint), 2));
		}
	}
	// Natural size: nothing beyond 3 by 2.
	for (const auto& outside : {std::array<int, 2>{103, 50}, {100, 52}, {99, 50}, {100, 49}, {203, 51}}) {
		EXPECT_TRUE(colourNear(pixels, outside[0], outside[1], ground));
	}
}

TEST_F(Renderer, UnallocatedTextureDrawsNothingAndWarnsAtEachCall) {
	const ofColor ground(10, 20, 30);
	ofFbo canvas;
	allocateCanvas(canvas, ground);
	ofImage empty;
	ofTexture none;
	// The renderer's warnings go to stdout. One line per draw call shows that repeated draws of
	// the same empty image are not merged.
	testing::internal::CaptureStdout();
	const Picture pixels = drawnInto(canvas, [&] {
		empty.draw(0, 0);
		empty.draw(0, 0);
		none.draw(0, 0, 1920, 1080);
	});
	const std::string line = "[warning] ofGLRenderer: drawing an unallocated texture\n";
	EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line + line);
	EXPECT_TRUE(colourNear(pixels, 0, 0, ground));
	EXPECT_TRUE(colourNear(pixels, 960, 540, ground));
}

// A texture the context cannot hold is not kept: drawn, it warns and leaves the canvas as it
// was, where the failed allocation would draw an opaque white box.
TEST_F(Renderer, TextureOverTheContextsLimitIsNotAllocatedAndDrawsNothing) {
	GLint limit = 0;
	// A width of one past the limit must be refused with no GL error left pending and a width of
	// 0. Exactly the limit must still be accepted.
	glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &limit);
	ofTexture wide;
	wide.allocate(limit + 1, 4, GL_RGB8);
	EXPECT_FALSE(wide.isAllocated());
	EXPECT_EQ(wide.getWidth(), 0);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	ofTexture fits;
	fits.allocate(limit, 4, GL_RGB8);
	EXPECT_TRUE(fits.isAllocated());

	const ofColor ground(10, 20, 30);
	ofFbo canvas;
	allocateCanvas(canvas, ground);
	testing::internal::CaptureStdout();
	const Picture pixels = drawnInto(canvas, [&] { wide.draw(0, 0, 1920, 1080); });
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "[warning] ofGLRenderer: drawing an unallocated texture\n");
	EXPECT_TRUE(colourNear(pixels, 960, 540, ground));
}

TEST_F(Renderer, CanvasBeginAndEndRestoreStyleViewAndTarget) {
	ofFbo canvas;
	allocateCanvas(canvas, ofColor(0, 0, 0));
	// A non-default colour, so the check that begin keeps it and end restores it cannot pass just
	// because of the defaults.
	ofSetColor(10, 20, 30, 40);
	const ofStyle before = ofGetStyle();
	const GLView view = currentView();

	canvas.begin();
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 1920, 1080}));
	EXPECT_NE(boundFrameBuffer(), 0);
	EXPECT_EQ(ofGetStyle().color, before.color) << "begin keeps the colour in force";
	ofSetColor(1, 2, 3);
	ofBackground(50, 60, 70);
	// Allocating a second buffer while the canvas is bound must rebind the canvas afterwards;
	// otherwise later drawing would go to the wrong target. The nested begin/end must also return
	// to the canvas, not to the window.
	ofFbo inner;
	inner.allocate(16, 16, GL_RGBA);
	const GLint canvasBuffer = boundFrameBuffer();
	EXPECT_NE(canvasBuffer, 0) << "allocation binds the previous frame buffer again";
	inner.begin();
	inner.end();
	EXPECT_EQ(boundFrameBuffer(), canvasBuffer);
	canvas.end();

	// The background colour is restored too, even though the background call inside the canvas
	// changed it.
	EXPECT_EQ(boundFrameBuffer(), 0);
	EXPECT_EQ(ofGetStyle().color, before.color);
	EXPECT_EQ(ofGetStyle().bgColor, before.bgColor);
	EXPECT_EQ(currentGLColour(), before.color);
	EXPECT_TRUE(currentView() == view);
	// The background inside the canvas cleared the canvas, not the window.
	ofPixels pixels;
	canvas.readToPixels(pixels);
	EXPECT_TRUE(colourNear(pictureOf(pixels), 5, 5, ofColor(50, 60, 70)));
	EXPECT_TRUE(colourNear(window->readPixels(), 5, 5, ofColor(200, 200, 200)));
}

TEST_F(Renderer, CanvasClearsNothingWhenOpenedAgain) {
	ofFbo canvas;
	allocateCanvas(canvas, ofColor(0, 0, 0));
	// The rectangle uses the white colour set in SetUp, and opening the canvas a second time must
	// keep it.
	drawnInto(canvas, [] { ofDrawRectangle(10, 10, 20, 20); });
	const Picture pixels = drawnInto(canvas, [] {});
	EXPECT_TRUE(colourNear(pixels, 15, 15, ofColor(255, 255, 255)));
}

// The canvas drawn to the window shows upright, stretched to any rectangle, below it the
// window's background.
TEST_F(Renderer, CanvasDrawsUprightAndStretchedIntoTheWindow) {
	ofFbo canvas;
	allocateCanvas(canvas, ofColor(0, 0, 0));
	drawnInto(canvas, [] {
		ofSetColor(255, 0, 0);
		ofDrawRectangle(0, 0, 960, 540);
		ofSetColor(0, 255, 0);
		ofDrawRectangle(960, 540, 960, 540);
	});
	// Sets the window's background to blue. The new frame then clears the window with it, because
	// the background is cleared automatically.
	ofGetGLRenderer().background(0, 0, 255, 255);
	ofGetGLRenderer().startRender(windowWidth, windowHeight);
	ofGetGLRenderer().setupScreen(windowWidth, windowHeight);
	// Scales x by a third and y by a sixth. The red quarter lands at x 0–319, y 0–89 and the green
	// quarter at x 320–639, y 90–179. Red at the top shows the image is not flipped; rows from 180
	// down stay blue.
	canvas.draw(0, 0, windowWidth, 180);
	const Picture pixels = window->readPixels();
	EXPECT_TRUE(colourNear(pixels, 0, 0, ofColor(255, 0, 0)));
	EXPECT_TRUE(colourNear(pixels, 300, 85, ofColor(255, 0, 0)));
	EXPECT_TRUE(colourNear(pixels, 500, 40, black));
	EXPECT_TRUE(colourNear(pixels, 100, 135, black));
	EXPECT_TRUE(colourNear(pixels, 340, 95, ofColor(0, 255, 0)));
	EXPECT_TRUE(colourNear(pixels, 639, 179, ofColor(0, 255, 0)));
	EXPECT_TRUE(colourNear(pixels, 320, 180, ofColor(0, 0, 255)));
	EXPECT_TRUE(colourNear(pixels, 0, 359, ofColor(0, 0, 255)));
}

TEST_F(Renderer, UnallocatedCanvasDoesNothing) {
	ofFbo canvas;
	ofSetColor(10, 20, 30);
	const GLView view = currentView();
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	// Begin on an unallocated canvas binds no frame buffer and saves nothing. The drawing then
	// lands in the window, and end leaves the red colour in force.
	canvas.begin();
	EXPECT_EQ(boundFrameBuffer(), 0);
	EXPECT_TRUE(currentView() == view);
	ofSetColor(255, 0, 0);
	ofDrawRectangle(0, 0, 8, 8); // straight into the window
	canvas.end();
	canvas.draw(0, 0, windowWidth, windowHeight);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(ofGetStyle().color, ofColor(255, 0, 0)) << "end restores no style that begin did not save";
	const Picture pixels = window->readPixels();
	EXPECT_TRUE(colourNear(pixels, 4, 4, ofColor(255, 0, 0)));
	// The full-window draw of the empty canvas added nothing here, so the grey of the first clear
	// remains.
	EXPECT_TRUE(colourNear(pixels, 100, 100, ofColor(200, 200, 200)));
}

TEST_F(Renderer, BackgroundClearsAtOnceAndAtTheStartOfEveryFrame) {
	ofSetColor(255, 255, 255);
	// A white fill first, so that both clears show up as black.
	ofDrawRectangle(0, 0, windowWidth, windowHeight);
	ofBackground(0, 0, 0, 255);
	EXPECT_EQ(ofGetStyle().bgColor, ofColor(0, 0, 0, 255));
	EXPECT_TRUE(colourNear(window->readPixels(), 320, 180, black)) << "cleared at once";
	ofDrawRectangle(0, 0, windowWidth, windowHeight);
	ofGetGLRenderer().startRender(windowWidth, windowHeight);
	EXPECT_TRUE(colourNear(window->readPixels(), 320, 180, black)) << "cleared at the frame's start";
	GLfloat clear[4];
	glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
	EXPECT_EQ(std::vector<GLfloat>(clear, clear + 4), (std::vector<GLfloat>{0, 0, 0, 1}));
}

// The canvas's buffers: 8-bit RGB rectangle texture, one render buffer for depth and stencil.
TEST_F(Renderer, CanvasAllocation) {
	// The canvas is allocated while another buffer is begun, to check that allocation binds that
	// buffer again.
	ofFbo other;
	other.allocate(4, 4);
	other.begin();
	const GLint otherBuffer = boundFrameBuffer();
	ofFbo canvas;
	canvas.allocate(1920, 1080, GL_RGB, 0);
	EXPECT_EQ(boundFrameBuffer(), otherBuffer) << "the previous frame buffer is bound again";
	other.end();
	ASSERT_TRUE(canvas.isAllocated());
	EXPECT_EQ(canvas.getWidth(), 1920);
	EXPECT_EQ(canvas.getHeight(), 1080);

	const ofTexture& texture = canvas.getTexture();
	EXPECT_EQ(texture.getTextureTarget(), GL_TEXTURE_RECTANGLE_ARB);
	glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture.getTextureId());
	GLint format = 0, red = 0, alpha = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
	glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_RED_SIZE, &red);
	glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
	glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, &minFilter);
	glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, &magFilter);
	glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, &wrapS);
	glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, &wrapT);
	// Unbinds the texture so the rectangle binding does not carry over into later drawing.
	glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
	EXPECT_EQ(format, GL_RGB8);
	EXPECT_EQ(red, 8);
	EXPECT_EQ(alpha, 0);
	EXPECT_EQ(minFilter, GL_LINEAR);
	EXPECT_EQ(magFilter, GL_LINEAR);
	EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
	EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);

	// Attachment queries read the bound frame buffer, so the canvas must be begun for them.
	canvas.begin();
	GLint depthType = 0, depth = 0, stencil = 0, storage = 0;
	glGetFramebufferAttachmentParameterivEXT(
		GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &depthType);
	glGetFramebufferAttachmentParameterivEXT(
		GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &depth);
	glGetFramebufferAttachmentParameterivEXT(
		GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &stencil);
	glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
	glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_INTERNAL_FORMAT_EXT, &storage);
	glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
	canvas.end();
	EXPECT_EQ(depthType, GL_RENDERBUFFER_EXT);
	EXPECT_NE(depth, 0);
	// The stencil attachment is the same render buffer as the depth one: a single packed buffer.
	// Either packed format enum is accepted, and the value is printed in hex if it is neither.
	EXPECT_EQ(stencil, depth);
	EXPECT_TRUE(storage == GL_DEPTH_STENCIL || storage == GL_DEPTH24_STENCIL8) << std::hex << storage;
}

TEST_F(Renderer, IncompleteCanvasLogsItsStatusAndCountsAsNotAllocated) {
	ofFbo canvas;
	testing::internal::CaptureStderr();
	// A 0 by 0 size makes the buffer incomplete. The status is logged to stderr, the canvas counts
	// as not allocated, and begin binds nothing.
	canvas.allocate(0, 0, GL_RGB, 0);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofFbo: FRAMEBUFFER_INCOMPLETE_ATTACHMENT\n");
	EXPECT_FALSE(canvas.isAllocated());
	EXPECT_EQ(boundFrameBuffer(), 0);
	canvas.begin();
	EXPECT_EQ(boundFrameBuffer(), 0);
	canvas.end();
}
