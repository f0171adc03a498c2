/*
 * Sizes and reads a row-major byte buffer of width × height × channels bytes.
 */
#include "ofPixels.h"

#include "ofGLRenderer.h"

void ofPixels::allocate(int w, int h, int c) {
	width = w;
	height = h;
	channels = c;
	data.clear();
	data.resize(std::size_t(w) * h * c);
}

void ofPixels::clear() {
	data.clear();
	data.shrink_to_fit();
	width = height = channels = 0;
}

ofColor ofPixels::getColor(int x, int y) const {
	// Pixel (2,1) of a 10-wide RGB image starts at byte (1×10+2)×3 = 36.
	const unsigned char* p = data.data() + (std::size_t(y) * width + x) * channels;
	switch (channels) {
	case 1: return ofColor(p[0], p[0], p[0]);
	case 3: return ofColor(p[0], p[1], p[2]);
	default: return ofColor(p[0], p[1], p[2], p[3]);
	}
}
