/*
 * Decodes the media folder with the player's libraries: the font by rendering 224 glyphs with
 * FreeType, each image with FreeImage into a fresh buffer with the top row first and red first,
 * and each recording through kit::decodeSound. decodeMediaSet starts both libraries and walks the
 * start panel first. Then, voice by voice, it takes the recordings, the frame and the photos,
 * appending each result to media. It names each failure on standard error and counts it, and shuts
 * both libraries down before returning the count.
 */
#include "bareMedia.h"

#include "mediaSet.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace {
bool renderFont(FT_Library library, const std::string& path) {
	FT_Face face = nullptr;
	if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
		return false;
	}
	const int points = 20;
	const int dotsPerInch = 96;
	// The size is in 26.6 fixed point: 20 points becomes 20 * 64 = 1280, at 96 dots per inch.
	FT_Set_Char_Size(face, points * 64, points * 64, dotsPerInch, dotsPerInch);
	bool rendered = true;
	for (FT_ULong code = 32; code <= 255; code++) {
		// Once a glyph fails, the && skips loading the rest, but the loop still runs to 255; codes
		// 32 to 255 make 224 glyphs.
		rendered = rendered && FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) == 0 &&
			FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
	}
	FT_Done_Face(face);
	return rendered;
}

// One pass from FreeImage's rows (bottom row first, blue first on little-endian machines) into
// memory that nothing has written before.
bool decodeImage(const std::string& path, BareImage& image) {
	const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
	FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
	if (!bitmap) {
		return false;
	}
	// Images with transparency are kept as 4 channels and the others as 3; a bitmap of any other
	// depth is converted first.
	const unsigned bits = FreeImage_IsTransparent(bitmap) ? 32 : 24;
	if (FreeImage_GetBPP(bitmap) != bits) {
		FIBITMAP* converted = bits == 32 ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap);
		FreeImage_Unload(bitmap);
		bitmap = converted;
	}
	image.width = int(FreeImage_GetWidth(bitmap));
	image.height = int(FreeImage_GetHeight(bitmap));
	image.channels = int(bits / 8);
	const size_t rowBytes = size_t(image.width) * image.channels;
	image.pixels.reset(new unsigned char[rowBytes * image.height]);
	for (int y = 0; y < image.height; y++) {
		// FreeImage's scanline 0 is the bottom row, so row y of the output reads scanline height -
		// 1 - y.
		const unsigned char* source = FreeImage_GetScanLine(bitmap, image.height - 1 - y);
		unsigned char* row = image.pixels.get() + rowBytes * y;
		for (int x = 0; x < image.width; x++, source += image.channels, row += image.channels) {
			row[0] = source[FI_RGBA_RED];
			row[1] = source[FI_RGBA_GREEN];
			row[2] = source[FI_RGBA_BLUE];
			if (image.channels == 4) {
				row[3] = source[FI_RGBA_ALPHA];
			}
		}
	}
	FreeImage_Unload(bitmap);
	return true;
}
} // namespace

int decodeMediaSet(
	const std::string& directory, BareMedia& media, const std::function<void(const BareImage&)>& decoded) {
	const std::string folder = directory + "/";
	int failures = 0;
	auto check = [&](bool worked, const std::string& name) {
		if (!worked) {
			std::fprintf(stderr, "could not decode %s\n", name.c_str());
			failures++;
		}
	};

	FT_Library library = nullptr;
	FT_Init_FreeType(&library);
	FreeImage_Initialise(FALSE);
	check(library && renderFont(library, folder + fontName), fontName);

	auto image = [&](const std::string& name) {
		// The slot is added before decoding, so a failed image leaves an empty BareImage in place
		// and the later images keep their positions.
		media.images.emplace_back();
		const bool worked = decodeImage(folder + name, media.images.back());
		check(worked, name);
		if (worked) {
			decoded(media.images.back());
		}
	};
	image(startPanelName);
	for (int voice = 0; voice < mediaVoiceCount; voice++) {
		for (int note = 0; note < mediaNotesPerVoice; note++) {
			media.sounds.push_back(kit::decodeSound(folder + recordingName(voice, note)));
			check(media.sounds.back() != nullptr, recordingName(voice, note));
		}
		image(frameName(voice));
		for (int photo = 0; photo < mediaPhotosPerVoice; photo++) {
			image(photoName(voice, photo));
		}
	}

	FreeImage_DeInitialise();
	FT_Done_FreeType(library);
	return failures;
}
