// Rendering of the printable character codes into a glyph atlas, from any bytes given as a face.

#include "internal/glyphAtlas.h"
#include "ofLog.h"

#include <cstddef>
#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
FT_Library library = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	ofSetLogLevel(OF_LOG_SILENT);
	return FT_Init_FreeType(&library);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	FT_Face face = nullptr;
	if (FT_New_Memory_Face(library, data, FT_Long(size), 0, &face) != 0) {
		return 0;
	}
	if (FT_Set_Char_Size(face, 20 * 64, 20 * 64, 96, 96) == 0) {
		const bool antialiased = size % 2 == 0;
		kit::GlyphAtlas atlas = kit::GlyphAtlas::render(face, 32, 126, antialiased);
		if (atlas.texels.size() != size_t(atlas.width) * size_t(atlas.height) * 2) {
			__builtin_trap();
		}
	}
	FT_Done_Face(face);
	return 0;
}
