#include "ofImage.h"

#include "internal/files.h"
#include "internal/glContext.h"
#include "internal/imageHeader.h"
#include "ofDataPath.h"
#include "ofLog.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {
bool freeImageStarted = false;

struct BitmapUnload {
	void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapUnload>;

std::string uriScheme(const std::string& name) {
	UriUriA uri;
	UriParserStateA state;
	state.uri = &uri;
	if (uriParseUriA(&state, name.c_str()) != URI_SUCCESS) {
		// Characters a URI may not hold, such as spaces or quotes: read the name as a file name.
		std::vector<char> escaped(8 + 3 * name.size() + 1);
		uriUnixFilenameToUriStringA(name.c_str(), escaped.data());
		if (uriParseUriA(&state, escaped.data()) != URI_SUCCESS) {
			return "";
		}
	}
	std::string scheme;
	if (uri.scheme.first) {
		scheme.assign(uri.scheme.first, uri.scheme.afterLast);
	}
	uriFreeUriMembersA(&uri);
	std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
	return scheme;
}

int jpegFlags(const ofImageLoadSettings& settings) {
	int flags = 0;
	if (settings.accurate) flags |= JPEG_ACCURATE;
	if (settings.exifRotate) flags |= JPEG_EXIFROTATE;
	if (settings.grayscale) flags |= JPEG_GREYSCALE;
	if (settings.separateCMYK) flags |= JPEG_CMYK;
	return flags;
}

// The longest side that a texture of the current context may have, asked once; no limit (0)
// while no context is current, when only pixels are made. Images become rectangle textures,
// which have a limit of their own.
unsigned textureSideLimit() {
	if (!kit::contextIsCurrent()) {
		return 0;
	}
	static const unsigned limit = [] {
		GLint side = 0;
		GLint rectangle = 0;
		glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
		glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &rectangle);
		return unsigned(std::max(rectangle > 0 ? std::min(side, rectangle) : side, 1));
	}();
	return limit;
}

// libpng allocates each chunk's data as its length says before reading it, so a damaged or
// hostile PNG of a few hundred bytes can claim gigabytes in one chunk (after the image data,
// where the header alone does not reach it). A chunk cannot be longer than what follows it in
// the file; such a file is cut short or damaged, and libpng would fail on it anyway.
bool pngChunksFitTheFile(const std::string& path) {
	std::ifstream file(path, std::ios::binary);
	file.seekg(0, std::ios::end);
	const std::streamoff size = file.tellg();
	std::streamoff offset = 8; // the signature
	unsigned char header[8];
	while (offset + 8 <= size && file.seekg(offset) && file.read(reinterpret_cast<char*>(header), 8)) {
		const std::streamoff length =
			std::streamoff(header[0]) << 24 | header[1] << 16 | header[2] << 8 | std::streamoff(header[3]);
		// Length, type, data, CRC.
		if (length > size - offset - 12) {
			return false;
		}
		if (std::memcmp(header + 4, "IEND", 4) == 0) {
			break;
		}
		offset += 12 + length;
	}
	return true;
}

// FreeImage allocates the whole bitmap before it reads a pixel, so a few bytes of header can
// claim gigabytes: the size is read from the header alone first. A format that cannot be sized
// that way is not decoded.
bool withinLimits(FREE_IMAGE_FORMAT format, const std::string& path, int flags) {
	if (format == FIF_PNG && !pngChunksFitTheFile(path)) {
		return false;
	}
	const std::optional<kit::ImageHeader> header = kit::readImageHeader(format, path, flags);
	if (!header) {
		return false;
	}
	const unsigned side = textureSideLimit();
	if (side > 0 && (header->width > side || header->height > side)) {
		return false;
	}
	const unsigned long long rowBytes = (1ull * header->width * header->bitsPerPixel + 7) / 8;
	return header->height == 0 || rowBytes <= kit::imageDecodedBytesLimit / header->height;
}

Bitmap decode(const std::string& path, const ofImageLoadSettings& settings) {
	if (!freeImageStarted) {
		FreeImage_Initialise(FALSE);
		freeImageStarted = true;
	}
	// A pipe or a device would block the open or never end.
	if (kit::isSpecialFile(path)) {
		return nullptr;
	}
	FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
	if (format == FIF_UNKNOWN) {
		format = FreeImage_GetFIFFromFilename(path.c_str());
	}
	if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
		return nullptr;
	}
	const int flags = format == FIF_JPEG ? jpegFlags(settings) : 0;
	if (!withinLimits(format, path, flags)) {
		return nullptr;
	}
	return Bitmap(FreeImage_Load(format, path.c_str(), flags));
}

void logLoadFailure(const std::string& fileName) {
	// Pinned by ImageLoader.LoadCases, ImageLoader.ErrorLineQuotesTheNameAsPassed, the BadMedia table and
	// Setup.FailedLoadsLogOneLineEachInLoadOrderAndSetupGoesOn.
	ofLogError("ofImage") << "loadImage(): couldn't load image from \"" << kit::quotedPath(fileName) << "\"";
}

// Every decoded bitmap as 8-bit grey, 24-bit RGB or 32-bit RGBA.
Bitmap toEightBitChannels(Bitmap bitmap) {
	switch (FreeImage_GetImageType(bitmap.get())) {
	case FIT_BITMAP: break;
	case FIT_RGB16: return Bitmap(FreeImage_ConvertTo24Bits(bitmap.get()));
	case FIT_RGBA16: return Bitmap(FreeImage_ConvertTo32Bits(bitmap.get()));
	case FIT_UINT16: return Bitmap(FreeImage_ConvertTo8Bits(bitmap.get()));
	default:
		bitmap.reset(FreeImage_ConvertToStandardType(bitmap.get(), TRUE));
		if (!bitmap) {
			return nullptr;
		}
	}
	const unsigned bits = FreeImage_GetBPP(bitmap.get());
	const bool transparent = FreeImage_IsTransparent(bitmap.get());
	if (bits == 32 || (bits == 24 && !transparent)) {
		return bitmap;
	}
	if (bits == 8 && !transparent && FreeImage_GetColorType(bitmap.get()) == FIC_MINISBLACK) {
		return bitmap;
	}
	return Bitmap(transparent ? FreeImage_ConvertTo32Bits(bitmap.get()) : FreeImage_ConvertTo24Bits(bitmap.get()));
}

// FreeImage keeps the bottom row first and, on little-endian machines, blue first.
void copyPixels(FIBITMAP* bitmap, ofPixels& pixels) {
	const int width = FreeImage_GetWidth(bitmap);
	const int height = FreeImage_GetHeight(bitmap);
	const int channels = FreeImage_GetBPP(bitmap) / 8;
	pixels.allocate(width, height, channels);
	for (int y = 0; y < height; ++y) {
		const unsigned char* source = FreeImage_GetScanLine(bitmap, height - 1 - y);
		unsigned char* row = pixels.getData() + std::size_t(y) * width * channels;
		if (channels == 1) {
			std::memcpy(row, source, width);
			continue;
		}
		for (int x = 0; x < width; ++x, source += channels, row += channels) {
			row[0] = source[FI_RGBA_RED];
			row[1] = source[FI_RGBA_GREEN];
			row[2] = source[FI_RGBA_BLUE];
			if (channels == 4) {
				row[3] = source[FI_RGBA_ALPHA];
			}
		}
	}
}

// The decoded pixels, or false; std::bad_alloc when memory for them cannot be had.
bool loadPixels(ofPixels& pixels, const std::string& fileName, const ofImageLoadSettings& settings) {
	// Web addresses would have to be fetched; this kit reads files only.
	const std::string scheme = uriScheme(fileName);
	Bitmap bitmap;
	if (scheme != "http" && scheme != "https") {
		bitmap = decode(ofToDataPath(fileName), settings);
	}
	if (bitmap) {
		bitmap = toEightBitChannels(std::move(bitmap));
	}
	if (!bitmap) {
		return false;
	}
	copyPixels(bitmap.get(), pixels);
	return true;
}
} // namespace

// An image whose memory cannot be had (its bitmap, its copy, its texture) fails as any other,
// with its usual line, and the program goes on.
bool ofLoadImage(ofPixels& pixels, const std::string& fileName, const ofImageLoadSettings& settings) {
	pixels.clear();
	bool loaded = false;
	try {
		loaded = loadPixels(pixels, fileName, settings);
	} catch (const std::bad_alloc&) {
		pixels.clear();
	}
	if (!loaded) {
		logLoadFailure(fileName);
	}
	return loaded;
}

void ofCloseFreeImage() {
	if (freeImageStarted) {
		FreeImage_DeInitialise();
		freeImageStarted = false;
	}
}

template <class T>
bool ofImage_<T>::load(const std::string& fileName, const ofImageLoadSettings& settings) {
	clear();
	if (!ofLoadImage(pixels, fileName, settings)) {
		return false;
	}
	try {
		texture.allocate(pixels);
	} catch (const std::bad_alloc&) {
		// not allocated: the line below
	}
	if (!texture.isAllocated()) {
		logLoadFailure(fileName);
		clear();
		return false;
	}
	return true;
}

template <class T>
void ofImage_<T>::clear() {
	pixels.clear();
	texture.clear();
}

template <class T>
void ofImage_<T>::draw(float x, float y) const {
	texture.draw(x, y);
}

template class ofImage_<unsigned char>;
