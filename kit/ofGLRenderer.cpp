/*
 * Implements the fixed-function renderer. A single static instance holds the current style, the
 * automatic-background flag and two stacks of saved styles and views, and the free of-functions
 * forward to it. Colour and blend changes go into the style and into GL state together, so
 * getStyle() matches what GL draws. startRender and finishRender bracket a frame, and finishRender
 * drops any pushes left unbalanced. Rectangles and triangles both end in drawPolygon, which fills
 * or outlines according to style.bFill.
 */
#include "ofGLRenderer.h"

#include <cmath>

ofColor::ofColor(int r, int g, int b, int a) : r(r), g(g), b(b), a(a) {}

bool ofColor::operator==(const ofColor& other) const {
	return r == other.r && g == other.g && b == other.b && a == other.a;
}

// Reapplying a default ofStyle through setStyle sets the GL colour and blending to match it, so a
// current context is needed.
void ofGLRenderer::setupGraphicDefaults() {
	savedStyles.clear();
	savedViews.clear();
	backgroundAuto = true;
	setStyle(ofStyle());
}

void ofGLRenderer::startRender(int windowWidth, int windowHeight) {
	// Binding 0 sends drawing back to the window's own frame buffer, even if an fbo was left
	// bound; this is skipped when the extension is absent.
	if (GLEW_EXT_framebuffer_object) {
		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
	}
	viewport(0, 0, windowWidth, windowHeight);
	if (backgroundAuto) {
		const ofColor& bg = style.bgColor;
		glClearColor(bg.r / 255.f, bg.g / 255.f, bg.b / 255.f, bg.a / 255.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	}
}

void ofGLRenderer::setupScreen(int width, int height, bool flipY) {
	// A 30-degree half angle gives a 60-degree view. For 800 x 600, eyeDistance = 300 / tan 30° ≈
	// 519.6, near ≈ 51.96, far ≈ 5196, top = 30 and right = 40, so at eyeDistance the frustum
	// spans exactly 600 units.
	const double halfFov = 30.0 * M_PI / 180.0;
	const double eyeDistance = (height / 2.0) / std::tan(halfFov);
	const double nearDistance = eyeDistance / 10.0;
	const double farDistance = eyeDistance * 10.0;
	const double top = nearDistance * std::tan(halfFov);
	const double right = top * width / double(height);

	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glFrustum(-right, right, -top, top, nearDistance, farDistance);

	// The eye looks at the middle of the screen from eyeDistance, where one unit is one pixel.
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	// With this step alone, (0, 0) lands at the bottom-left corner and y grows upward, which is
	// the layout flipY keeps.
	glTranslated(-width / 2.0, -height / 2.0, -eyeDistance);
	if (!flipY) {
		// Origin at the top-left corner, y downward.
		glTranslated(0, height, 0);
		glScaled(1, -1, 1);
	}
}

void ofGLRenderer::finishRender() {
	savedStyles.clear();
	savedViews.clear();
}

void ofGLRenderer::background(int r, int g, int b, int a) {
	// Storing bgColor also sets the colour that startRender's automatic clear uses; the clear here
	// happens at once.
	style.bgColor = ofColor(r, g, b, a);
	glClearColor(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::setStyle(const ofStyle& newStyle) {
	style = newStyle;
	const ofColor& c = style.color;
	setColor(c.r, c.g, c.b, c.a);
	setBlendMode(style.blendingMode);
}

void ofGLRenderer::pushStyle() { savedStyles.push_back(style); }

// Popping an empty stack does nothing; the saved style goes through setStyle so GL colour and
// blending follow it.
void ofGLRenderer::popStyle() {
	if (savedStyles.empty()) {
		return;
	}
	setStyle(savedStyles.back());
	savedStyles.pop_back();
}

void ofGLRenderer::setColor(int r, int g, int b, int a) {
	style.color = ofColor(r, g, b, a);
	// The font and the textures draw with the fixed-function current colour.
	glColor4ub(style.color.r, style.color.g, style.color.b, style.color.a);
}

void ofGLRenderer::setBlendMode(ofBlendMode mode) {
	style.blendingMode = mode;
	if (mode == OF_BLENDMODE_ALPHA) {
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	} else {
		glDisable(GL_BLEND);
	}
}

void ofGLRenderer::pushView() {
	View view;
	// The values are read back from GL, so changes made by direct GL calls are saved too.
	glGetIntegerv(GL_VIEWPORT, view.viewport.data());
	glGetFloatv(GL_PROJECTION_MATRIX, view.projection.data());
	glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView.data());
	savedViews.push_back(view);
}

void ofGLRenderer::popView() {
	if (savedViews.empty()) {
		return;
	}
	const View& view = savedViews.back();
	viewport(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
	glMatrixMode(GL_PROJECTION);
	glLoadMatrixf(view.projection.data());
	// Loading the model-view last leaves GL_MODELVIEW as the current matrix mode, as setupScreen
	// does.
	glMatrixMode(GL_MODELVIEW);
	glLoadMatrixf(view.modelView.data());
	savedViews.pop_back();
}

void ofGLRenderer::viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void ofGLRenderer::drawRectangle(float x, float y, float w, float h) {
	// In centre mode, x = 100 and w = 40 start the rectangle at x = 80.
	if (style.rectMode == OF_RECTMODE_CENTER) {
		x -= w / 2;
		y -= h / 2;
	}
	const float corners[] = {x, y, x + w, y, x + w, y + h, x, y + h};
	drawPolygon(corners, 4);
}

void ofGLRenderer::drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
	const float corners[] = {x1, y1, x2, y2, x3, y3};
	drawPolygon(corners, 3);
}

void ofGLRenderer::drawPolygon(const float* corners, int count) {
	// Corners are count x,y pairs; a fan fills them correctly only for a convex polygon.
	glBegin(style.bFill ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
	for (int i = 0; i < count; ++i) {
		glVertex2f(corners[2 * i], corners[2 * i + 1]);
	}
	glEnd();
}

ofGLRenderer& ofGetGLRenderer() {
	static ofGLRenderer renderer;
	return renderer;
}

void ofBackground(int r, int g, int b, int a) { ofGetGLRenderer().background(r, g, b, a); }

void ofSetColor(int r, int g, int b, int a) { ofGetGLRenderer().setColor(r, g, b, a); }

// 0xFF8000 gives 255, 128, 0.
void ofSetHexColor(int hex) { ofSetColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, 255); }

void ofDrawRectangle(float x, float y, float w, float h) { ofGetGLRenderer().drawRectangle(x, y, w, h); }

void ofDrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
	ofGetGLRenderer().drawTriangle(x1, y1, x2, y2, x3, y3);
}

const ofStyle& ofGetStyle() { return ofGetGLRenderer().getStyle(); }

bool ofGetUsingArbTex() { return true; }
