// The floor of the start-up benchmark: a program that only decodes the player's 74 media
// files, in the player's order and with the same libraries (the recordings through the kit's
// decoder on libmpg123, the images with FreeImage, the font's 224 glyphs with FreeType), holds
// what it decoded as the player does, and exits. Linked with nothing else, so that its start-up
// is the libraries' and the disk's alone.
//
//   bare_decoder DATA_DIR

#include "mediaSet.h"
#include "sound/soundDecoder.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
bool renderFont(FT_Library library, const std::string& path) {
	FT_Face face = nullptr;
	if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
		return false;
	}
	const int points = 20;
	const int dotsPerInch = 96;
	FT_Set_Char_Size(face, points * 64, points * 64, dotsPerInch, dotsPerInch);
	bool rendered = true;
	for (FT_ULong code = 32; code <= 255; code++) {
		rendered = rendered && FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) == 0 &&
			FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
	}
	FT_Done_Face(face);
	return rendered;
}

// Decoded into 8-bit channels, top row first, as the player keeps its pixels.
bool decodeImage(const std::string& path, std::vector<unsigned char>& pixels) {
	const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
	FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
	if (!bitmap) {
		return false;
	}
	const unsigned bits = FreeImage_IsTransparent(bitmap) ? 32 : 24;
	if (FreeImage_GetBPP(bitmap) != bits) {
		FIBITMAP* converted = bits == 32 ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap);
		FreeImage_Unload(bitmap);
		bitmap = converted;
	}
	const unsigned pitch = FreeImage_GetWidth(bitmap) * bits / 8;
	pixels.resize(size_t(pitch) * FreeImage_GetHeight(bitmap));
	FreeImage_ConvertToRawBits(pixels.data(), bitmap, int(pitch), bits, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
		FI_RGBA_BLUE_MASK, TRUE);
	FreeImage_Unload(bitmap);
	return true;
}
} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: bare_decoder DATA_DIR\n");
		return 2;
	}
	const std::string folder = std::string(argv[1]) + "/";
	int failures = 0;
	auto check = [&](bool decoded, const std::string& name) {
		if (!decoded) {
			std::fprintf(stderr, "bare_decoder: could not decode %s\n", name.c_str());
			failures++;
		}
	};

	FT_Library library = nullptr;
	FT_Init_FreeType(&library);
	FreeImage_Initialise(FALSE);
	check(library && renderFont(library, folder + fontName), fontName);

	std::vector<std::vector<unsigned char>> images;
	std::vector<std::shared_ptr<const ofDecodedSound>> sounds;
	auto image = [&](const std::string& name) {
		images.emplace_back();
		check(decodeImage(folder + name, images.back()), name);
	};
	image(startPanelName);
	for (int voice = 0; voice < mediaVoiceCount; voice++) {
		for (int note = 0; note < mediaNotesPerVoice; note++) {
			sounds.push_back(ofDecodeSound(folder + recordingName(voice, note)));
			check(sounds.back() != nullptr, recordingName(voice, note));
		}
		image(frameName(voice));
		for (int photo = 0; photo < mediaPhotosPerVoice; photo++) {
			image(photoName(voice, photo));
		}
	}

	FreeImage_DeInitialise();
	FT_Done_FreeType(library);
	return failures == 0 ? 0 : 1;
}
