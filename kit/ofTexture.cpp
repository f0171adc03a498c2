#include "ofTexture.h"

#include "internal/glContext.h"
#include "ofLog.h"
#include "ofPixels.h"

#include <GL/glew.h>

#include <new>

struct ofTexture::Name {
	GLuint id = 0;
	Name() { glGenTextures(1, &id); }
	~Name() {
		// A texture that outlives its context went with it.
		if (kit::contextIsCurrent()) {
			glDeleteTextures(1, &id);
		}
	}
	Name(const Name&) = delete;
	Name& operator=(const Name&) = delete;
};

namespace {
GLenum formatOfChannels(int channels) {
	switch (channels) {
	case 1: return GL_LUMINANCE;
	case 4: return GL_RGBA;
	default: return GL_RGB;
	}
}

GLenum formatOfInternal(int internalFormat) {
	switch (internalFormat) {
	case GL_LUMINANCE:
	case GL_LUMINANCE8: return GL_LUMINANCE;
	case GL_RGBA:
	case GL_RGBA8: return GL_RGBA;
	default: return GL_RGB;
	}
}

int internalFormatOfChannels(int channels) {
	switch (channels) {
	case 1: return GL_LUMINANCE8;
	case 4: return GL_RGBA8;
	default: return GL_RGB8;
	}
}
} // namespace

void ofTexture::allocate(int w, int h, int internalFormat, int textureTarget) {
	allocate(w, h, internalFormat, textureTarget, formatOfInternal(internalFormat), nullptr);
}

// The pixels go with the allocation itself: given none, the driver may clear the new texture,
// and an upload after that would write every texel a second time.
void ofTexture::allocate(const ofPixels& pixels) {
	allocate(pixels.getWidth(), pixels.getHeight(), internalFormatOfChannels(pixels.getNumChannels()),
		GL_TEXTURE_RECTANGLE_ARB, formatOfChannels(pixels.getNumChannels()), pixels.getData());
}

void ofTexture::allocate(int w, int h, int internalFormat, int textureTarget, GLenum format, const void* data) {
	texture = std::make_shared<Name>();
	target = textureTarget;
	width = w;
	height = h;
	glBindTexture(target, texture->id);
	glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	kit::discardGlErrors();
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(target, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, data);
	// A size over the context's limit, or memory the driver cannot find, leaves a texture that
	// would draw as a white box: none is kept.
	const GLenum error = glGetError();
	glBindTexture(target, 0);
	if (error != GL_NO_ERROR) {
		clear();
	}
	if (error == GL_OUT_OF_MEMORY) {
		throw std::bad_alloc();
	}
}

void ofTexture::clear() {
	texture.reset();
	width = 0;
	height = 0;
}

GLuint ofTexture::getTextureId() const { return texture ? texture->id : 0; }

void ofTexture::draw(float x, float y) const { draw(x, y, width, height); }

void ofTexture::draw(float x, float y, float w, float h) const {
	if (!texture) {
		// Pinned by Renderer.UnallocatedTextureDrawsNothingAndWarnsAtEachCall and Picture.FailedLoads.
		ofLogWarning("ofGLRenderer") << "drawing an unallocated texture";
		return;
	}
	// Rectangle textures are addressed in texels, the others from 0 to 1.
	const float s = target == GL_TEXTURE_RECTANGLE_ARB ? width : 1;
	const float t = target == GL_TEXTURE_RECTANGLE_ARB ? height : 1;
	glEnable(target);
	glBindTexture(target, texture->id);
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glBegin(GL_TRIANGLE_FAN);
	glTexCoord2f(0, 0);
	glVertex2f(x, y);
	glTexCoord2f(s, 0);
	glVertex2f(x + w, y);
	glTexCoord2f(s, t);
	glVertex2f(x + w, y + h);
	glTexCoord2f(0, t);
	glVertex2f(x, y + h);
	glEnd();
	glBindTexture(target, 0);
	glDisable(target);
}
