#include "glyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

namespace kit {

namespace {
const int glyphPadding = 1; // empty texels around each glyph, so that linear sampling stays inside it

// One glyph's coverage, one byte per pixel, before it has its place in the atlas.
struct GlyphBitmap {
	int width = 0;
	int height = 0;
	std::vector<unsigned char> coverage;
	int x = 0, y = 0; // place in the atlas
};

// Bits per pixel of the grey depths a glyph comes in: rendered outlines are 8-bit or 1-bit,
// bitmaps embedded in the face may be 2 or 4 bits deep. 0 for colour and sub-pixel bitmaps.
int greyDepth(const FT_Bitmap& bitmap) {
	switch (bitmap.pixel_mode) {
	case FT_PIXEL_MODE_MONO: return 1;
	case FT_PIXEL_MODE_GRAY2: return 2;
	case FT_PIXEL_MODE_GRAY4: return 4;
	case FT_PIXEL_MODE_GRAY: return 8;
	default: return 0;
	}
}

GlyphBitmap coverageOf(const FT_Bitmap& bitmap, int depth) {
	GlyphBitmap glyph;
	glyph.width = static_cast<int>(bitmap.width);
	glyph.height = static_cast<int>(bitmap.rows);
	glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
	const int maximum = (1 << depth) - 1;
	// A negative pitch means the rows run upward in memory from the buffer's start.
	const unsigned char* top = bitmap.buffer;
	if (bitmap.pitch < 0) {
		top -= static_cast<ptrdiff_t>(bitmap.pitch) * (glyph.height - 1);
	}
	for (int row = 0; row < glyph.height; row++) {
		const unsigned char* source = top + static_cast<ptrdiff_t>(row) * bitmap.pitch;
		for (int column = 0; column < glyph.width; column++) {
			const int bit = column * depth;
			const int level = (source[bit / 8] >> (8 - depth - bit % 8)) & maximum;
			glyph.coverage[static_cast<size_t>(row) * glyph.width + column] =
				static_cast<unsigned char>(level * 255 / maximum);
		}
	}
	return glyph;
}

// The largest glyph, in em squares of the face's size, that is rendered. A damaged or hostile face
// can give every glyph an outline thousands of pixels across, whose rendering would take memory
// and time without bound; no text at the kit's sizes needs more than a few em.
const int largestGlyphEms = 8;

// Whether the loaded glyph, before it is rendered, fits in a square of the given side in pixels.
bool fitsIn(const FT_GlyphSlotRec_& slot, long side) {
	if (slot.format == FT_GLYPH_FORMAT_OUTLINE) {
		FT_BBox box;
		FT_Outline_Get_CBox(&slot.outline, &box);
		// 26.6 fixed point.
		return (box.xMax - box.xMin) / 64 <= side && (box.yMax - box.yMin) / 64 <= side;
	}
	return long(slot.bitmap.width) <= side && long(slot.bitmap.rows) <= side;
}

int nextPowerOfTwo(int value) {
	int power = 1;
	while (power < value) {
		power *= 2;
	}
	return power;
}

// Rows of glyphs, left to right, in a texture as wide as the widest glyph needs and at least
// as wide as a square of their total area. Returns the height used.
int packShelves(std::vector<GlyphBitmap>& bitmaps, int atlasWidth) {
	int x = 0, y = 0, rowHeight = 0;
	for (GlyphBitmap& glyph : bitmaps) {
		if (glyph.width == 0 || glyph.height == 0) {
			continue;
		}
		const int paddedWidth = glyph.width + 2 * glyphPadding;
		if (x + paddedWidth > atlasWidth) {
			x = 0;
			y += rowHeight;
			rowHeight = 0;
		}
		glyph.x = x + glyphPadding;
		glyph.y = y + glyphPadding;
		x += paddedWidth;
		rowHeight = std::max(rowHeight, glyph.height + 2 * glyphPadding);
	}
	return std::max(1, y + rowHeight);
}
} // namespace

GlyphAtlas GlyphAtlas::render(FT_FaceRec_* face, int firstCode, int lastCode, bool antialiased) {
	const FT_Int32 loadFlags = antialiased ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO;
	const FT_Render_Mode renderMode = antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;

	const long largestSide =
		long(largestGlyphEms) * std::max<long>(1, std::max(face->size->metrics.x_ppem, face->size->metrics.y_ppem));

	GlyphAtlas atlas;
	atlas.glyphs.assign(lastCode - firstCode + 1, Glyph());
	std::vector<GlyphBitmap> bitmaps(atlas.glyphs.size());
	long paddedArea = 0;
	int widest = 0;
	for (size_t i = 0; i < atlas.glyphs.size(); i++) {
		Glyph& glyph = atlas.glyphs[i];
		glyph.index = FT_Get_Char_Index(face, static_cast<FT_ULong>(firstCode + i));
		FT_Error error = FT_Load_Glyph(face, glyph.index, loadFlags);
		const bool fits = error == 0 && fitsIn(*face->glyph, largestSide);
		if (fits) {
			error = FT_Render_Glyph(face->glyph, renderMode);
		}
		if (error == FT_Err_Out_Of_Memory) {
			throw std::bad_alloc();
		}
		if (!fits || error != 0) {
			continue;
		}
		const FT_GlyphSlot slot = face->glyph;
		const int depth = greyDepth(slot->bitmap);
		if (depth == 0) {
			continue;
		}
		glyph.advance = static_cast<float>(slot->advance.x) / 64.f;
		glyph.left = static_cast<float>(slot->bitmap_left);
		glyph.top = static_cast<float>(slot->bitmap_top);
		bitmaps[i] = coverageOf(slot->bitmap, depth);
		glyph.width = static_cast<float>(bitmaps[i].width);
		glyph.height = static_cast<float>(bitmaps[i].height);
		paddedArea += static_cast<long>(bitmaps[i].width + 2 * glyphPadding) * (bitmaps[i].height + 2 * glyphPadding);
		widest = std::max(widest, bitmaps[i].width + 2 * glyphPadding);
	}

	atlas.width =
		nextPowerOfTwo(std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(paddedArea))))));
	atlas.height = packShelves(bitmaps, atlas.width);

	atlas.texels.assign(static_cast<size_t>(atlas.width) * atlas.height * 2, 0);
	for (size_t i = 0; i < atlas.glyphs.size(); i++) {
		const GlyphBitmap& bitmap = bitmaps[i];
		for (int row = 0; row < bitmap.height; row++) {
			for (int column = 0; column < bitmap.width; column++) {
				const size_t texel = (static_cast<size_t>(bitmap.y + row) * atlas.width + bitmap.x + column) * 2;
				atlas.texels[texel] = 255;
				atlas.texels[texel + 1] = bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column];
			}
		}
		Glyph& glyph = atlas.glyphs[i];
		glyph.u0 = static_cast<float>(bitmap.x) / atlas.width;
		glyph.v0 = static_cast<float>(bitmap.y) / atlas.height;
		glyph.u1 = static_cast<float>(bitmap.x + bitmap.width) / atlas.width;
		glyph.v1 = static_cast<float>(bitmap.y + bitmap.height) / atlas.height;
	}
	return atlas;
}

} // namespace kit
