#pragma once
// kit::GlyphAtlas, ofTrueTypeFont's glyphs: a FreeType face's glyphs rendered into one
// luminance-alpha bitmap, with each glyph's metrics and place in it. It is the step of loading a
// font that needs no OpenGL, so that it can be run and checked on its own (the font fuzz target
// does). Depends on FreeType only; the face's size is set by the caller.

#include <vector>

struct FT_FaceRec_;

namespace kit {

struct GlyphAtlas {
	struct Glyph {
		unsigned index = 0; // FreeType's glyph index, for kerning
		float advance = 0;
		float left = 0; // from the pen to the bitmap's left edge
		float top = 0;  // from the baseline up to the bitmap's top edge
		float width = 0;
		float height = 0;
		float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // the glyph's corners in the atlas, 0 to 1
	};

	// Renders the character codes firstCode to lastCode of the face at its current size,
	// antialiased or one bit deep. A code that the face cannot render, or whose glyph is more than
	// eight em across (a damaged face), draws nothing and takes no room. std::bad_alloc when
	// memory runs out, FreeType's or the atlas's own.
	static GlyphAtlas render(FT_FaceRec_* face, int firstCode, int lastCode, bool antialiased);

	std::vector<Glyph> glyphs; // one per character code, from the first code on
	int width = 0;             // a power of two
	int height = 0;
	// Two bytes a texel, rows from the top: luminance, always full so that GL_MODULATE gives
	// the current colour, then alpha, the glyph's coverage.
	std::vector<unsigned char> texels;
};

} // namespace kit
