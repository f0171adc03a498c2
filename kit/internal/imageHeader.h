#pragma once
// kit::readImageHeader: an image file's size and depth as its header gives them, read before
// FreeImage decodes it, since FreeImage allocates the whole bitmap before it reads a pixel. The
// image loader checks it against its limits; the image fuzz target uses it to skip large claims.
// FreeImage's header-only load for the formats that have one; for GIF, which has none there,
// the file's own first bytes. Depends on FreeImage.

#include <FreeImage.h>

#include <optional>
#include <string>

namespace kit {

struct ImageHeader {
	unsigned width = 0;
	unsigned height = 0;
	unsigned bitsPerPixel = 0; // of the bitmap that FreeImage decodes into
};

// Empty when the file is not one of that format or the format cannot be sized from its header
// alone. The flags are the ones the image will be decoded with.
std::optional<ImageHeader> readImageHeader(FREE_IMAGE_FORMAT format, const std::string& path, int flags = 0);

} // namespace kit
