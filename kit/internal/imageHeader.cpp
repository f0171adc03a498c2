#include "imageHeader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace kit {
namespace {

unsigned littleEndian16(const unsigned char* bytes) { return bytes[0] | unsigned(bytes[1]) << 8; }

// FreeImage decodes a GIF's first image at the size of that image's descriptor, which may be
// larger than the logical screen at the start of the file: 8 x 8 on the screen can hold an image
// of 65535 x 65535, which takes 4 GiB. Both are read, and each side is the larger of the two.
// The blocks before the first image are walked as FreeImage walks them: extensions, each a label
// and sub-blocks up to an empty one. A file that ends first, or a block of another kind, holds no
// image FreeImage would decode.
std::optional<ImageHeader> readGifHeader(const std::string& path) {
	std::ifstream file(path, std::ios::binary);
	unsigned char screen[13]; // signature, width, height, flags, background, aspect
	if (!file.read(reinterpret_cast<char*>(screen), sizeof screen) ||
		(std::memcmp(screen, "GIF87a", 6) != 0 && std::memcmp(screen, "GIF89a", 6) != 0)) {
		return std::nullopt;
	}
	const unsigned screenFlags = screen[10];
	if (screenFlags & 0x80) {
		file.ignore(3 * (2 << (screenFlags & 7))); // the global colour table
	}
	int block = file.get();
	while (block == 0x21) {
		file.get(); // the extension's label
		for (int length = file.get(); length > 0; length = file.get()) {
			file.ignore(length);
		}
		block = file.get();
	}
	unsigned char image[8]; // left, top, width, height
	if (block != 0x2C || !file.read(reinterpret_cast<char*>(image), sizeof image)) {
		return std::nullopt;
	}
	// The image's indices, at most 8 bits a pixel.
	return ImageHeader{std::max(littleEndian16(screen + 6), littleEndian16(image + 4)),
		std::max(littleEndian16(screen + 8), littleEndian16(image + 6)), 8};
}

} // namespace

std::optional<ImageHeader> readImageHeader(FREE_IMAGE_FORMAT format, const std::string& path, int flags) {
	if (format == FIF_GIF) {
		return readGifHeader(path);
	}
	if (!FreeImage_FIFSupportsNoPixels(format)) {
		return std::nullopt;
	}
	const std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> header(
		FreeImage_Load(format, path.c_str(), flags | FIF_LOAD_NOPIXELS), &FreeImage_Unload);
	if (!header) {
		return std::nullopt;
	}
	return ImageHeader{
		FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), FreeImage_GetBPP(header.get())};
}

} // namespace kit
