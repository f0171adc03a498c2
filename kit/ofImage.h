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

// The most memory that one image's decoded pixels may take: a 16384 x 16384 texture, the
// largest that common drivers allow, at four bytes a pixel.
namespace kit {
constexpr unsigned long long imageDecodedBytesLimit = 1ull << 30;
} // namespace kit

// Decodes a regular file under the data root (a web address is not fetched and fails) into
// 8-bit pixels: RGBA with alpha or a transparent palette, grey for 8-bit grey, else RGB.
// False, with one error line and no pixels, when it cannot be read, or when its header claims
// a size over kit::imageDecodedBytesLimit or, with a context current, a side longer than that
// context's textures may have; such an image is refused before its pixels are decoded.
bool ofLoadImage(
	ofPixels& pixels, const std::string& fileName, const ofImageLoadSettings& settings = ofImageLoadSettings());

// Shuts FreeImage down if a load started it.
void ofCloseFreeImage();

template <class T>
class ofImage_ {
public:
	// Replaces what the image held; a failed load, or a texture that could not be made, leaves
	// it empty.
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
