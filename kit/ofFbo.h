#pragma once
// An off-screen frame buffer: one colour texture and one depth-and-stencil render buffer.
// begin() makes it the drawing target in its own pixels, end() gives the previous target back.

#include "ofGLRenderer.h"
#include "ofTexture.h"

class ofPixels;

class ofFbo {
public:
	ofFbo() = default;
	~ofFbo();
	ofFbo(const ofFbo&) = delete;
	ofFbo& operator=(const ofFbo&) = delete;

	// The colour texture is a rectangle texture without initial content. numSamples is
	// accepted for the kit's signature; drawing always goes straight into the texture. When the
	// driver has no memory for it, kit::FatalFailure: the program's picture cannot be drawn.
	void allocate(int width, int height, int internalformat = GL_RGBA, int numSamples = 0);
	bool isAllocated() const { return allocated; }
	float getWidth() const { return colour.getWidth(); }
	float getHeight() const { return colour.getHeight(); }
	const ofTexture& getTexture() const { return colour; }

	// Saves the view and the whole style, then draws into the fbo; clears nothing.
	void begin(ofFboMode mode = OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
	// Binds the previous frame buffer again and restores the style and the view.
	void end();
	void draw(float x, float y, float w, float h) const;

	// The colour buffer as RGB or RGBA, top row first as begin() draws it.
	void readToPixels(ofPixels& pixels) const;

private:
	void release();

	ofTexture colour;
	GLuint frameBuffer = 0;
	GLuint depthStencil = 0;
	GLint previousFrameBuffer = 0;
	bool allocated = false;
	bool hasAlpha = false;
	bool drawing = false;
};
