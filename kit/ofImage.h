#pragma once
// Images decoded with FreeImage: pixels in memory and a texture of the same size.

#include "ofPixels.h"
#include "ofTexture.h"

#include <string>

struct ofImageLoadSettings {
	bool accurate = false;
	bool exifRotate = false;
	bool grayscale = false;
	bool separateCMYK = false;
};

// Decodes a file under the data root (a web address is not fetched and fails) into 8-bit
// pixels: RGBA with alpha or a transparent palette, grey for 8-bit grey, else RGB.
// False, with one error line and no pixels, when it cannot be read.
bool ofLoadImage(ofPixels& pixels, const std::string& fileName,
	const ofImageLoadSettings& settings = ofImageLoadSettings());

// Shuts FreeImage down if a load started it.
void ofCloseFreeImage();

template <class T>
class ofImage_ {
public:
	// Replaces what the image held; a failed load leaves it empty.
	bool load(const std::string& fileName, const ofImageLoadSettings& settings = ofImageLoadSettings());
	void clear();

	// At the image's own size, top-left corner at (x, y).
	void draw(float x, float y) const;

	bool isAllocated() const { return pixels.isAllocated(); }
	float getWidth() const { return pixels.getWidth(); }
	float getHeight() const { return pixels.getHeight(); }
	const ofPixels& getPixels() const { return pixels; }
	const ofTexture& getTexture() const { return texture; }

private:
	ofPixels pixels;
	ofTexture texture;
};

using ofImage = ofImage_<unsigned char>;
