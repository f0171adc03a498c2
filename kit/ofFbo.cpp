/*
 * Manages an off-screen canvas: a frame buffer with one combined depth-stencil render buffer and a
 * rectangle colour texture. allocate builds all three and counts the canvas as allocated only when
 * the buffer is complete. begin and end send drawing into the canvas and back again, saving and
 * restoring the renderer's view and style. draw and readToPixels work from the colour texture.
 * allocate, begin and readToPixels each record the frame buffer bound before them and bind it back
 * afterwards.
 */
#include "ofFbo.h"

#include "internal/fatalFailure.h"
#include "internal/glContext.h"
#include "ofLog.h"
#include "ofPixels.h"

#include <GL/glew.h>

#include <new>
#include <string>

namespace {
// Any status not listed, including an unexpected one, gets the generic name.
const char* statusName(GLenum status) {
	switch (status) {
	case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT: return "FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
	case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT: return "FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
	case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return "FRAMEBUFFER_INCOMPLETE_DIMENSIONS";
	case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT: return "FRAMEBUFFER_INCOMPLETE_FORMATS";
	case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: return "FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
	case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: return "FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
	case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return "FRAMEBUFFER_UNSUPPORTED";
	case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
	default: return "UNKNOWN FRAMEBUFFER ERROR";
	}
}

// The colour texture gets 8 bits per channel where only the layout is asked for.
int sizedFormat(int internalformat) {
	switch (internalformat) {
	case GL_RGB: return GL_RGB8;
	case GL_RGBA: return GL_RGBA8;
	default: return internalformat;
	}
}

GLint boundFrameBuffer() {
	GLint bound = 0;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
	return bound;
}
} // namespace

ofFbo::~ofFbo() { release(); }

void ofFbo::release() {
	// Cleared first, so the canvas counts as not allocated even when the deletion below is
	// skipped.
	allocated = false;
	colour.clear();
	// Frame buffers that outlive their context went with it.
	if (kit::contextIsCurrent() && frameBuffer) {
		glDeleteFramebuffersEXT(1, &frameBuffer);
		glDeleteRenderbuffersEXT(1, &depthStencil);
	}
	// Zeroed names make a second release do nothing. allocate relies on this: it calls release at
	// its start and again on failure.
	frameBuffer = 0;
	depthStencil = 0;
}

void ofFbo::allocate(int width, int height, int internalformat, int) {
	// An earlier canvas is dropped first, so a failed allocate leaves this object not allocated
	// rather than holding the old size.
	release();
	if (!glewIsSupported("GL_EXT_framebuffer_object")) {
		// Not pinned: the Mesa drivers that the tests run on all offer the extension.
		ofLogError("ofFbo") << "GL frame buffer object not supported by this graphics card";
		return;
	}
	const GLint previous = boundFrameBuffer();
	glGenFramebuffersEXT(1, &frameBuffer);
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);

	kit::discardGlErrors();
	glGenRenderbuffersEXT(1, &depthStencil);
	glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthStencil);
	glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_STENCIL_EXT, width, height);
	// Only GL_OUT_OF_MEMORY counts here; any other error from the storage call is left to the
	// completeness check below.
	bool outOfMemory = glGetError() == GL_OUT_OF_MEMORY;
	glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
	// The one render buffer is attached twice, as depth and as stencil, which its packed
	// depth-stencil format allows.
	glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil);
	glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil);

	// A std::bad_alloc from the texture and an out-of-memory render buffer both take the same path
	// below.
	try {
		colour.allocate(width, height, sizedFormat(internalformat), GL_TEXTURE_RECTANGLE_ARB);
	} catch (const std::bad_alloc&) {
		outOfMemory = true;
	}
	if (outOfMemory) {
		// Bound back before release and the throw, so the exception leaves the caller's frame
		// buffer bound.
		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
		release();
		// A program draws its picture into its frame buffer: without the memory for one it cannot
		// go on. Not pinned: the limit at which the canvas alone does not fit is a few MiB wide
		// and the machine's.
		throw kit::FatalFailure("ofFbo",
			"couldn't allocate a " + std::to_string(width) + " x " + std::to_string(height) +
				" frame buffer: out of memory");
	}
	// The colour texture is attached only after both allocations have succeeded.
	glFramebufferTexture2DEXT(
		GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, colour.getTextureTarget(), colour.getTextureId(), 0);

	const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
	// Bound back before the status is acted on, so the binding is the caller's again whether or
	// not the check fails.
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
	if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
		// Pinned by Renderer.IncompleteCanvasLogsItsStatusAndCountsAsNotAllocated.
		ofLogError("ofFbo") << statusName(status);
		release();
		return;
	}
	// Set only on success. For example, allocate(640, 480, GL_RGBA, 0) gives GL_RGBA8 and hasAlpha
	// true, while GL_RGB gives false, so readToPixels later reads 3 channels.
	hasAlpha = sizedFormat(internalformat) == GL_RGBA8;
	allocated = true;
}

void ofFbo::begin(ofFboMode mode) {
	if (!allocated) {
		return;
	}
	ofGLRenderer& renderer = ofGetGLRenderer();
	// Pushed here and popped in reverse order by end.
	renderer.pushView();
	renderer.pushStyle();
	const int width = colour.getWidth();
	const int height = colour.getHeight();
	renderer.viewport(0, 0, width, height);
	// Without OF_FBOMODE_PERSPECTIVE only the viewport changes, and the caller's projection stays
	// in place.
	if (mode & OF_FBOMODE_PERSPECTIVE) {
		renderer.setupScreen(width, height, mode & OF_FBOMODE_MATRIXFLIP);
	}
	// Read at begin rather than at allocate, so a canvas begun while another one is bound hands
	// drawing back to that one at end.
	previousFrameBuffer = boundFrameBuffer();
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);
	// end checks this flag, so it does nothing after a begin that returned early on an unallocated
	// canvas.
	drawing = true;
}

void ofFbo::end() {
	if (!drawing) {
		return;
	}
	drawing = false;
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previousFrameBuffer);
	ofGLRenderer& renderer = ofGetGLRenderer();
	renderer.popStyle();
	renderer.popView();
}

void ofFbo::draw(float x, float y, float w, float h) const {
	if (allocated) {
		colour.draw(x, y, w, h);
	}
}

void ofFbo::readToPixels(ofPixels& pixels) const {
	if (!allocated) {
		// Emptied, so the caller can tell that nothing was read.
		pixels.clear();
		return;
	}
	const int channels = hasAlpha ? 4 : 3;
	pixels.allocate(colour.getWidth(), colour.getHeight(), channels);
	const GLint previous = boundFrameBuffer();
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);
	// Alignment 1 is needed because 3-channel rows need not be a multiple of 4 bytes: a width of
	// 101 gives 303-byte rows.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	// glReadPixels starts at the bottom-left corner, so the first row of pixels is the bottom row
	// of the canvas.
	glReadPixels(0, 0, pixels.getWidth(), pixels.getHeight(), channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
		pixels.getData());
	glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
}
