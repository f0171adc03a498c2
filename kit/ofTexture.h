#pragma once
// A texture in the current OpenGL context, drawn through the renderer's current colour
// (GL_MODULATE) and blend mode. Copies share one texture; the last one releases it.

#include <GL/glew.h>

#include <memory>

class ofPixels;

class ofTexture {
public:
	// Linear filtering, clamped to the edge; no content yet. Not allocated when the context
	// cannot make a texture of that size; std::bad_alloc, and not allocated, when the driver has
	// no memory for it (GL_OUT_OF_MEMORY).
	void allocate(int width, int height, int internalFormat, int textureTarget = GL_TEXTURE_RECTANGLE_ARB);
	// A rectangle texture of the pixels' own size and channels (8-bit, 1, 3 or 4 of them, top
	// row first), holding them; the same check.
	void allocate(const ofPixels& pixels);
	void clear();

	bool isAllocated() const { return bool(texture); }
	float getWidth() const { return width; }
	float getHeight() const { return height; }
	GLuint getTextureId() const;
	int getTextureTarget() const { return target; }

	// Natural size, or stretched to w by h; the top row at y.
	void draw(float x, float y) const;
	void draw(float x, float y, float w, float h) const;

private:
	void allocate(int width, int height, int internalFormat, int textureTarget, GLenum format, const void* data);

	struct Name;
	std::shared_ptr<Name> texture;
	int target = GL_TEXTURE_RECTANGLE_ARB;
	int width = 0;
	int height = 0;
};
