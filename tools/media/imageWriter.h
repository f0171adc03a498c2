#pragma once
// Writing images with FreeImage, text drawn with FreeType: the demo media and the fixtures
// that the image-loading tests read back.

#include <cstdint>
#include <string>

struct Colour {
	uint8_t r = 0, g = 0, b = 0;
};

enum class ImageFormat {
	jpeg,
	png,
	gif // reduced to a palette of 256 colours
};

// Text centred across an image, one or more lines split at '\n' (UTF-8), drawn with the given TTF.
// The size is the font's pixel size, made smaller when the widest line would not fit 80 % of the width;
// the block of lines is centred on the height given as a share of the image's height.
struct ImageText {
	std::string text;
	std::string fontPath;
	Colour colour;
	int pixelSize = 100;
	double centreHeight = 0.5;
};

// Every writer throws std::runtime_error when the file cannot be written or the font not read.

// An RGB image of one colour, with the text over it when given.
void writeFlatImage(
	const std::string& path, int width, int height, Colour colour, ImageFormat format, const ImageText* text = nullptr);

// An RGBA PNG frame: an opaque border of the given width and colour around a fully transparent
// window (alpha 0, colour black).
void writeFramePng(const std::string& path, int width, int height, int border, Colour colour);

// A PNG with 16 bits per channel, RGB, of one colour.
void writeRgb16Png(const std::string& path, int width, int height, uint16_t r, uint16_t g, uint16_t b);

// An 8-bit palette PNG whose left half (x < width / 2) uses a fully transparent palette entry
// and whose right half an opaque entry of the given colour.
void writePalettePng(const std::string& path, int width, int height, Colour opaque);

// A single-channel grey JPEG of one level.
void writeGreyJpeg(const std::string& path, int width, int height, uint8_t level);

// An RGB JPEG stored upright with its top half in one colour and its bottom half in another,
// carrying an EXIF orientation tag (1 to 8) that asks a viewer to turn it.
void writeOrientedJpeg(const std::string& path, int width, int height, Colour top, Colour bottom, int orientation);

// Rewrites the size in the header of a PNG, a baseline JPEG or a GIF (its logical screen)
// written here to width x height (each at most 65535 for a JPEG or a GIF), leaving its data as
// it is: a few hundred bytes that claim an image of any size, as a decoder reads it from the
// header.
void claimImageSize(const std::string& path, unsigned width, unsigned height);

// Rewrites the size of a GIF's first image (its image descriptor) to width x height (each at
// most 65535), leaving its logical screen as it is: a frame larger than the screen it is on,
// which a decoder allocates at the frame's size.
void claimGifImageSize(const std::string& path, unsigned width, unsigned height);
