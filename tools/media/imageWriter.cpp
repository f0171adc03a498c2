/*
 * Writes solid-colour, framed, 16-bit, palette, grey and EXIF-oriented images through FreeImage,
 * optionally with centred text rasterised by FreeType, and can patch a saved file so that its
 * header claims another size. Each writer allocates a Bitmap, whose deleter unloads it, paints
 * rows through row(), which turns FreeImage's bottom-up order into top-down, and passes it to save
 * or saveRgb, which first reduces the image to a palette for a GIF. Text goes from UTF-8 to code
 * points by line, then a Typeface measures and blends each line. The size-claiming functions read
 * an already written file whole, overwrite fixed header fields in place and write it back, so they
 * run after a writer.
 */
#include "imageWriter.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
struct BitmapDeleter {
	void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

Bitmap allocate(int width, int height, int bitsPerPixel) {
	// FreeImage_Allocate may return null; wrapping it first means that on success the bitmap is
	// unloaded however the caller leaves, including by a later throw.
	Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
	if (!bitmap) {
		throw std::runtime_error(
			"cannot allocate a " + std::to_string(width) + "x" + std::to_string(height) + " image");
	}
	return bitmap;
}

// FreeImage keeps rows bottom-up; every caller here counts y from the top.
BYTE* row(FIBITMAP* bitmap, int y) { return FreeImage_GetScanLine(bitmap, FreeImage_GetHeight(bitmap) - 1 - y); }

void setPixel(BYTE* pixel, Colour colour) {
	pixel[FI_RGBA_RED] = colour.r;
	pixel[FI_RGBA_GREEN] = colour.g;
	pixel[FI_RGBA_BLUE] = colour.b;
}

// Each row painted by its own function of x, for images of 3 or 4 bytes a pixel.
template <typename PixelOf>
void paint(FIBITMAP* bitmap, PixelOf pixelOf) {
	// Integer division: 24 bpp gives 3 and 32 gives 4. The 8-bit and 16-bit writers below fill
	// their rows directly instead of calling paint.
	const int bytesPerPixel = FreeImage_GetBPP(bitmap) / 8;
	const int width = FreeImage_GetWidth(bitmap);
	const int height = FreeImage_GetHeight(bitmap);
	for (int y = 0; y < height; ++y) {
		BYTE* pixels = row(bitmap, y);
		for (int x = 0; x < width; ++x) {
			pixelOf(x, y, pixels + x * bytesPerPixel);
		}
	}
}

void fill(FIBITMAP* bitmap, Colour colour) {
	paint(bitmap, [&](int, int, BYTE* pixel) { setPixel(pixel, colour); });
}

void save(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& path) {
	// 4:4:4 keeps the edges of large letters free of colour fringes.
	const int flags = format == FIF_JPEG ? 90 | JPEG_SUBSAMPLING_444 : PNG_DEFAULT;
	if (!FreeImage_Save(format, bitmap, path.c_str(), flags)) {
		throw std::runtime_error("cannot write " + path);
	}
}

FREE_IMAGE_FORMAT freeImageFormat(ImageFormat format) {
	switch (format) {
	case ImageFormat::jpeg: return FIF_JPEG;
	case ImageFormat::png: return FIF_PNG;
	case ImageFormat::gif: return FIF_GIF;
	}
	throw std::invalid_argument("unknown image format");
}

// A GIF holds palette indices only: an RGB image is reduced to 256 colours first, which keeps a
// few flat colours exactly.
void saveRgb(FIBITMAP* bitmap, ImageFormat format, const std::string& path) {
	if (format != ImageFormat::gif) {
		save(bitmap, freeImageFormat(format), path);
		return;
	}
	// Wu quantisation returns a new 8-bit bitmap. Holding it in a Bitmap unloads it after saving,
	// while the caller keeps ownership of the RGB original.
	const Bitmap indexed(FreeImage_ColorQuantize(bitmap, FIQ_WUQUANT));
	if (!indexed) {
		throw std::runtime_error("cannot reduce " + path + " to a palette");
	}
	save(indexed.get(), FIF_GIF, path);
}

std::vector<char32_t> decodeUtf8(const std::string& text) {
	std::vector<char32_t> codes;
	for (size_t i = 0; i < text.size();) {
		const unsigned char lead = text[i];
		// The sequence length comes from the lead byte alone: below 0x80 one byte, below 0xE0 two,
		// below 0xF0 three, otherwise four. For 'œ' (C5 93), the lead keeps 0x1F & 0xC5 = 5, and
		// (5 << 6) | 0x13 gives U+0153.
		const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
		char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
		// The bound on i + k stops a sequence cut off at the end of the string from reading past
		// it. The code point then keeps only the bytes that exist.
		for (int k = 1; k < length && i + k < text.size(); ++k) {
			code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
		}
		codes.push_back(code);
		i += length;
	}
	return codes;
}

std::vector<std::vector<char32_t>> splitLines(const std::string& text) {
	// Starts with one empty line, so the empty string gives one empty line and a trailing '\n'
	// gives an empty last line, which still takes a line's height.
	std::vector<std::vector<char32_t>> lines(1);
	for (char32_t code : decodeUtf8(text)) {
		if (code == U'\n') {
			lines.emplace_back();
		} else {
			lines.back().push_back(code);
		}
	}
	return lines;
}

class Typeface {
public:
	explicit Typeface(const std::string& path) {
		if (FT_Init_FreeType(&library) != 0) {
			throw std::runtime_error("cannot start FreeType");
		}
		// The destructor does not run when a constructor throws, so the library started just above
		// has to be released here.
		if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
			FT_Done_FreeType(library);
			throw std::runtime_error("cannot read the font " + path);
		}
	}
	~Typeface() {
		FT_Done_Face(face);
		FT_Done_FreeType(library);
	}
	// Copying is deleted because each object frees its FreeType handles once in its destructor; a
	// copy would free them twice.
	Typeface(const Typeface&) = delete;
	Typeface& operator=(const Typeface&) = delete;

	void setPixelSize(int size) { FT_Set_Pixel_Sizes(face, 0, size); }
	// The size metrics are in 26.6 fixed point, so >> 6 floors them to whole pixels. They reflect
	// the latest setPixelSize.
	int lineHeight() const { return face->size->metrics.height >> 6; }
	int ascender() const { return face->size->metrics.ascender >> 6; }

	int width(const std::vector<char32_t>& line) {
		int width = 0;
		for (char32_t code : line) {
			// A character the font cannot load adds no width. draw skips it in the same way, so
			// measured and drawn widths agree.
			if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) {
				width += face->glyph->advance.x >> 6;
			}
		}
		return width;
	}

	// Blends the line's grey coverage in the colour onto a 24-bit image, pen starting at (x, baseline).
	void draw(FIBITMAP* bitmap, const std::vector<char32_t>& line, int x, int baseline, Colour colour) {
		const int imageWidth = FreeImage_GetWidth(bitmap);
		const int imageHeight = FreeImage_GetHeight(bitmap);
		for (char32_t code : line) {
			if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
				continue;
			}
			const FT_GlyphSlot glyph = face->glyph;
			const FT_Bitmap& coverage = glyph->bitmap;
			for (unsigned gy = 0; gy < coverage.rows; ++gy) {
				// bitmap_top is the glyph's rise above the baseline, so rows of coverage start
				// that far above it. Rows and columns falling outside the image are skipped, so
				// text may be clipped at the edges but is never written out of bounds.
				const int y = baseline - glyph->bitmap_top + int(gy);
				if (y < 0 || y >= imageHeight) {
					continue;
				}
				BYTE* pixels = row(bitmap, y);
				for (unsigned gx = 0; gx < coverage.width; ++gx) {
					const int px = x + glyph->bitmap_left + int(gx);
					const int alpha = coverage.buffer[gy * coverage.pitch + gx];
					if (px < 0 || px >= imageWidth || alpha == 0) {
						continue;
					}
					// Three bytes a pixel: draw assumes a 24-bit image, which writeFlatImage is
					// the only caller here to provide.
					BYTE* pixel = pixels + px * 3;
					auto blend = [alpha](BYTE under, uint8_t over) {
						// Rounded linear blend. Black under white at alpha 128 gives (0 + 32640 +
						// 127) / 255 = 128.
						return BYTE((under * (255 - alpha) + over * alpha + 127) / 255);
					};
					pixel[FI_RGBA_RED] = blend(pixel[FI_RGBA_RED], colour.r);
					pixel[FI_RGBA_GREEN] = blend(pixel[FI_RGBA_GREEN], colour.g);
					pixel[FI_RGBA_BLUE] = blend(pixel[FI_RGBA_BLUE], colour.b);
				}
			}
			x += glyph->advance.x >> 6;
		}
	}

private:
	FT_Library library = nullptr;
	FT_Face face = nullptr;
};

void drawCentredText(FIBITMAP* bitmap, const ImageText& text) {
	const int width = FreeImage_GetWidth(bitmap);
	const int height = FreeImage_GetHeight(bitmap);
	const auto lines = splitLines(text.text);
	Typeface typeface(text.fontPath);
	typeface.setPixelSize(text.pixelSize);
	int widest = 0;
	for (const auto& line : lines) {
		widest = std::max(widest, typeface.width(line));
	}
	// Example: a 640-wide photo leaves room 512. A widest line of 800 at size 120 is redrawn at
	// 120 * 512 / 800 = 76, and max keeps the size at least 1.
	const int room = width * 8 / 10;
	if (widest > room) {
		typeface.setPixelSize(std::max(1, text.pixelSize * room / widest));
	}
	// Line heights are read after any resize, so the block is measured at the size actually drawn.
	const int blockHeight = typeface.lineHeight() * int(lines.size());
	// The block's top is centreHeight of the image minus half the block. Adding the ascender turns
	// that top into the first line's baseline. Centred at 0.17 of 1080, the block is centred near
	// y 183.
	int baseline = int(height * text.centreHeight) - blockHeight / 2 + typeface.ascender();
	for (const auto& line : lines) {
		// Each line is measured again and centred on its own; a line wider than the image gets a
		// negative x and is clipped by draw.
		typeface.draw(bitmap, line, (width - typeface.width(line)) / 2, baseline, text.colour);
		baseline += typeface.lineHeight();
	}
}
// Big-endian, as PNG and JPEG store their numbers.
void putNumber(std::string& bytes, size_t at, unsigned value, int length) {
	for (int k = 0; k < length; ++k) {
		// Most significant byte first: 0x0102 written with length 2 gives 01 02. at() throws
		// std::out_of_range when the file is too short for the field.
		bytes.at(at + k) = char(value >> (8 * (length - 1 - k)));
	}
}

// Little-endian, as GIF stores its sizes.
void putGifSize(std::string& bytes, size_t at, unsigned width, unsigned height, const std::string& path) {
	if (width > 0xffff || height > 0xffff) {
		throw std::runtime_error("cannot claim that size in " + path);
	}
	const unsigned values[] = {width, height};
	for (int k = 0; k < 2; ++k) {
		// Low byte first: 640 becomes 0x80, 0x02.
		bytes.at(at + 2 * k) = char(values[k] & 0xff);
		bytes.at(at + 2 * k + 1) = char(values[k] >> 8);
	}
}

unsigned byteAt(const std::string& bytes, size_t at) { return static_cast<unsigned char>(bytes.at(at)); }

bool isGif(const std::string& bytes) {
	return bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0;
}

// Where a GIF's first image descriptor starts: after the signature, the logical screen, the
// global colour table when there is one, and the extensions (the writer puts a loop count and
// the frame's timing first), each a label and sub-blocks up to an empty one.
size_t gifFirstImage(const std::string& bytes, const std::string& path) {
	const unsigned screenFlags = byteAt(bytes, 10);
	// 13 skips the 6-byte signature and the 7-byte logical screen. When bit 7 of the screen flags
	// is set, a colour table of 2 << (flags & 7) entries of 3 bytes follows, e.g. flags ending in
	// 7 give 256 entries, 768 bytes, so at becomes 781.
	size_t at = 13 + ((screenFlags & 0x80) ? 3 * (2u << (screenFlags & 7)) : 0);
	while (byteAt(bytes, at) == 0x21) {
		// Skips the 0x21 introducer and the label byte. Then each sub-block is its length byte
		// plus that many bytes, up to the empty terminator.
		at += 2;
		while (byteAt(bytes, at) != 0) {
			at += 1 + byteAt(bytes, at);
		}
		at += 1;
	}
	if (byteAt(bytes, at) != 0x2C) {
		throw std::runtime_error("no image in the GIF " + path);
	}
	return at;
}

std::string readBytes(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	// A file that cannot be opened gives an empty string. The format checks that follow then find
	// no signature and throw.
	return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	if (!out.write(bytes.data(), std::streamsize(bytes.size()))) {
		throw std::runtime_error("cannot write " + path);
	}
}

// The CRC-32 that closes every PNG chunk, over its type and data.
unsigned pngCrc(const std::string& bytes, size_t from, size_t length) {
	unsigned crc = 0xffffffffu;
	for (size_t i = from; i < from + length; ++i) {
		crc ^= byteAt(bytes, i);
		for (int bit = 0; bit < 8; ++bit) {
			// Bitwise CRC-32 without a table: shifting right and folding in the reflected
			// polynomial whenever the low bit was set.
			crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
		}
	}
	return ~crc;
}
} // namespace

void claimImageSize(const std::string& path, unsigned width, unsigned height) {
	std::string bytes = readBytes(path);
	// A PNG starts with its 8-byte signature, then the first chunk's 4-byte length at 8 and its
	// type at 12.
	if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0) {
		// The first chunk, IHDR: its width and height, then its CRC.
		putNumber(bytes, 16, width, 4);
		putNumber(bytes, 20, height, 4);
		// The width, height and five 1-byte fields end at 29, where the CRC sits. It covers the
		// type plus the 13 data bytes, 17 bytes from 12, and has to be recomputed or a decoder
		// rejects the chunk.
		putNumber(bytes, 29, pngCrc(bytes, 12, 17), 4);
	} else if (bytes.size() > 2 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8) {
		// The marker segments up to the frame header (SOF0): its height, then its width.
		size_t at = 2;
		while (byteAt(bytes, at) == 0xFF && byteAt(bytes, at + 1) != 0xC0) {
			// Each segment is FF, a marker byte and a big-endian length that counts its own two
			// bytes, so the next marker lies 2 + length further on.
			at += 2 + (byteAt(bytes, at + 2) << 8 | byteAt(bytes, at + 3));
		}
		// Reaching a byte other than FF means no SOF0 frame header was found before the segments
		// stopped.
		if (byteAt(bytes, at) != 0xFF || width > 0xffff || height > 0xffff) {
			throw std::runtime_error("cannot claim that size in " + path);
		}
		// In SOF0 the marker and length take 4 bytes and the precision 1, so the height is at 5
		// and the width at 7.
		putNumber(bytes, at + 5, height, 2);
		putNumber(bytes, at + 7, width, 2);
	} else if (isGif(bytes)) {
		// The logical screen follows the signature.
		putGifSize(bytes, 6, width, height, path);
	} else {
		throw std::runtime_error("neither a PNG, a JPEG nor a GIF: " + path);
	}
	writeBytes(path, bytes);
}

void claimGifImageSize(const std::string& path, unsigned width, unsigned height) {
	std::string bytes = readBytes(path);
	if (!isGif(bytes)) {
		throw std::runtime_error("not a GIF: " + path);
	}
	// The descriptor: its marker, left and top, then width and height.
	putGifSize(bytes, gifFirstImage(bytes, path) + 5, width, height, path);
	writeBytes(path, bytes);
}

void writeFlatImage(
	const std::string& path, int width, int height, Colour colour, ImageFormat format, const ImageText* text) {
	Bitmap bitmap = allocate(width, height, 24);
	fill(bitmap.get(), colour);
	if (text) {
		drawCentredText(bitmap.get(), *text);
	}
	saveRgb(bitmap.get(), format, path);
}

void writeFramePng(const std::string& path, int width, int height, int border, Colour colour) {
	Bitmap bitmap = allocate(width, height, 32);
	paint(bitmap.get(), [&](int x, int y, BYTE* pixel) {
		// Example: a 640-wide frame with border 24 is opaque for x in 0..23 and 616..639.
		const bool inBorder = x < border || y < border || x >= width - border || y >= height - border;
		setPixel(pixel, inBorder ? colour : Colour{});
		// setPixel leaves alpha alone, so this line alone decides transparency for the 32-bit
		// image.
		pixel[FI_RGBA_ALPHA] = inBorder ? 255 : 0;
	});
	save(bitmap.get(), FIF_PNG, path);
}

void writeRgb16Png(const std::string& path, int width, int height, uint16_t r, uint16_t g, uint16_t b) {
	Bitmap bitmap(FreeImage_AllocateT(FIT_RGB16, width, height));
	if (!bitmap) {
		throw std::runtime_error("cannot allocate a 16-bit image");
	}
	for (int y = 0; y < height; ++y) {
		auto* pixels = reinterpret_cast<FIRGB16*>(row(bitmap.get(), y));
		std::fill_n(pixels, width, FIRGB16{r, g, b});
	}
	save(bitmap.get(), FIF_PNG, path);
}

void writePalettePng(const std::string& path, int width, int height, Colour opaque) {
	Bitmap bitmap = allocate(width, height, 8);
	RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
	// An 8-bit bitmap has 256 palette entries. Clearing them all leaves entry 0 black, and the
	// two-entry transparency table makes 0 fully transparent and 1 opaque.
	std::fill_n(palette, 256, RGBQUAD{});
	palette[1].rgbRed = opaque.r;
	palette[1].rgbGreen = opaque.g;
	palette[1].rgbBlue = opaque.b;
	BYTE transparency[2] = {0, 255};
	FreeImage_SetTransparencyTable(bitmap.get(), transparency, 2);
	for (int y = 0; y < height; ++y) {
		BYTE* indices = row(bitmap.get(), y);
		std::fill_n(indices, width / 2, 0);
		// An odd width puts the extra column on the right: width 5 gives 2 transparent, 3 opaque.
		std::fill(indices + width / 2, indices + width, 1);
	}
	save(bitmap.get(), FIF_PNG, path);
}

void writeGreyJpeg(const std::string& path, int width, int height, uint8_t level) {
	// An 8-bit image comes with a linear grey palette, which the JPEG writer stores as one channel.
	Bitmap bitmap = allocate(width, height, 8);
	for (int y = 0; y < height; ++y) {
		// Each byte is a grey level through the linear palette, so level is the stored value.
		std::fill_n(row(bitmap.get(), y), width, level);
	}
	save(bitmap.get(), FIF_JPEG, path);
}

void writeOrientedJpeg(const std::string& path, int width, int height, Colour top, Colour bottom, int orientation) {
	Bitmap bitmap = allocate(width, height, 24);
	paint(bitmap.get(), [&](int, int y, BYTE* pixel) { setPixel(pixel, y < height / 2 ? top : bottom); });
	// The raw EXIF block as the JPEG writer copies it into APP1: the signature, a little-endian
	// TIFF header and one directory holding the orientation alone.
	const BYTE exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
		BYTE(orientation), 0, 0, 0, 0, 0, 0, 0};
	FITAG* tag = FreeImage_CreateTag();
	FreeImage_SetTagKey(tag, "ExifRaw");
	FreeImage_SetTagLength(tag, sizeof(exif));
	FreeImage_SetTagCount(tag, sizeof(exif));
	FreeImage_SetTagType(tag, FIDT_BYTE);
	FreeImage_SetTagValue(tag, exif);
	// The tag is copied into the bitmap's metadata, so it can be deleted right after and before
	// saving.
	FreeImage_SetMetadata(FIMD_EXIF_RAW, bitmap.get(), "ExifRaw", tag);
	FreeImage_DeleteTag(tag);
	save(bitmap.get(), FIF_JPEG, path);
}
