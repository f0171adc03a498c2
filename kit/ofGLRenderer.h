#pragma once
// The kit's renderer on OpenGL 2.1's fixed-function pipeline: the drawing style, the screen
// set-up and the filled shapes. One renderer per process, reached through ofGetGLRenderer().

#include <GL/glew.h>

#include <array>
#include <vector>

struct ofColor {
	unsigned char r = 255, g = 255, b = 255, a = 255;

	ofColor() = default;
	ofColor(int r, int g, int b, int a = 255);
	bool operator==(const ofColor& other) const;
};

enum ofRectMode {
	OF_RECTMODE_CORNER = 0,
	OF_RECTMODE_CENTER = 1
};

enum ofBlendMode {
	OF_BLENDMODE_DISABLED = 0,
	OF_BLENDMODE_ALPHA = 1
};

// Bits of ofFbo::begin: the perspective screen set-up, and y flipped so the fbo shows upright.
enum ofFboMode {
	OF_FBOMODE_NODEFAULTS = 0,
	OF_FBOMODE_PERSPECTIVE = 1,
	OF_FBOMODE_MATRIXFLIP = 2
};

inline ofFboMode operator|(ofFboMode a, ofFboMode b) { return ofFboMode(int(a) | int(b)); }

struct ofStyle {
	ofColor color{255, 255, 255, 255};
	ofColor bgColor{200, 200, 200, 255};
	bool bFill = true;
	ofRectMode rectMode = OF_RECTMODE_CORNER;
	ofBlendMode blendingMode = OF_BLENDMODE_ALPHA;
};

class ofGLRenderer {
public:
	// Once the context is current and GLEW loaded.
	void setupGraphicDefaults();

	// Start of a frame: the window's frame buffer, the viewport over it, and the automatic clear.
	void startRender(int windowWidth, int windowHeight);
	// A 60-degree perspective with one unit per pixel at depth 0, origin top-left, y downward;
	// flipY turns the picture upside down, so that an fbo drawn later shows it upright.
	void setupScreen(int width, int height, bool flipY = false);
	// End of a frame: views and styles left unbalanced do not leak into the next one.
	void finishRender();

	void background(int r, int g, int b, int a);
	bool getBackgroundAuto() const { return backgroundAuto; }

	const ofStyle& getStyle() const { return style; }
	// Makes the style current, GL state included.
	void setStyle(const ofStyle& newStyle);
	void pushStyle();
	void popStyle();

	void setColor(int r, int g, int b, int a);
	void setBlendMode(ofBlendMode mode);

	// The viewport and both matrices.
	void pushView();
	void popView();
	void viewport(int x, int y, int width, int height);

	void drawRectangle(float x, float y, float w, float h);
	void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3);

private:
	struct View {
		std::array<GLint, 4> viewport;
		std::array<GLfloat, 16> projection;
		std::array<GLfloat, 16> modelView;
	};

	void drawPolygon(const float* corners, int count);

	ofStyle style;
	bool backgroundAuto = true;
	std::vector<ofStyle> savedStyles;
	std::vector<View> savedViews;
};

ofGLRenderer& ofGetGLRenderer();

void ofBackground(int r, int g, int b, int a = 255);
void ofSetColor(int r, int g, int b, int a = 255);
// 0xRRGGBB, opaque.
void ofSetHexColor(int hex);
void ofDrawRectangle(float x, float y, float w, float h);
void ofDrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
const ofStyle& ofGetStyle();
// Images and fbos use rectangle textures (GL_TEXTURE_RECTANGLE_ARB); nothing switches it off.
bool ofGetUsingArbTex();
