#include "ofTrueTypeFont.h"

#include "ofDataPath.h"
#include "ofLog.h"

#include <GL/glew.h>
#include <boost/filesystem.hpp>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {
// The file's bytes; false when it cannot be read (a directory reads as nothing).
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
	std::ifstream file(path, std::ios::binary);
	if (!file) {
		return false;
	}
	bytes.clear();
	char chunk[65536];
	while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
		bytes.insert(bytes.end(), chunk, chunk + file.gcount());
	}
	return true;
}


const int globalDpi = 96;
const int glyphPadding = 1; // empty texels around each glyph, so that linear sampling stays inside it

std::shared_ptr<FT_LibraryRec_> processLibrary;

std::shared_ptr<FT_LibraryRec_> freeTypeLibrary() {
	if (!processLibrary) {
		FT_Library library = nullptr;
		if (FT_Init_FreeType(&library) != 0) {
			ofLogError("ofTrueTypeFont") << "initLibraries(): couldn't initialize FreeType";
			return nullptr;
		}
		processLibrary.reset(library, [](FT_Library released) { FT_Done_FreeType(released); });
	}
	return processLibrary;
}

std::string patternString(FcPattern* pattern, const char* object, int index) {
	FcChar8* value = nullptr;
	if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || value == nullptr) {
		return "";
	}
	return reinterpret_cast<const char*>(value);
}

// The system font whose family or file name is exactly the given name, or "" when none is.
// Fontconfig would always offer a closest match; only an exact one counts here.
std::string systemFontPath(const std::string& name) {
	std::string found;
	FcPattern* all = FcPatternCreate();
	FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
	FcFontSet* fonts = FcFontList(nullptr, all, objects);
	if (fonts != nullptr) {
		for (int i = 0; i < fonts->nfont; i++) {
			FcPattern* font = fonts->fonts[i];
			const std::string file = patternString(font, FC_FILE, 0);
			bool matches = boost::filesystem::path(file).filename().string() == name;
			for (int f = 0; !matches && !patternString(font, FC_FAMILY, f).empty(); f++) {
				matches = patternString(font, FC_FAMILY, f) == name;
			}
			// The listing has no fixed order: of several matches take the first path by name.
			if (matches && !file.empty() && (found.empty() || file < found)) {
				found = file;
			}
		}
		FcFontSetDestroy(fonts);
	}
	FcObjectSetDestroy(objects);
	FcPatternDestroy(all);
	return found;
}

bool fileExists(const std::string& path) {
	boost::system::error_code error;
	return boost::filesystem::exists(path, error);
}

// One glyph's coverage, one byte per pixel, before it has its place in the atlas.
struct GlyphBitmap {
	int width = 0;
	int height = 0;
	std::vector<unsigned char> coverage;
	int x = 0, y = 0; // place in the atlas
};

GlyphBitmap coverageOf(const FT_Bitmap& bitmap) {
	GlyphBitmap glyph;
	glyph.width = static_cast<int>(bitmap.width);
	glyph.height = static_cast<int>(bitmap.rows);
	glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
	for (int row = 0; row < glyph.height; row++) {
		const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
		for (int column = 0; column < glyph.width; column++) {
			unsigned char value;
			if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
				value = (source[column / 8] & (0x80 >> (column % 8))) ? 255 : 0;
			} else {
				value = source[column];
			}
			glyph.coverage[static_cast<size_t>(row) * glyph.width + column] = value;
		}
	}
	return glyph;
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

ofTrueTypeFont::AtlasTexture::~AtlasTexture() {
	if (id != 0) {
		glDeleteTextures(1, &id);
	}
}

ofTrueTypeFont::AtlasTexture::AtlasTexture(AtlasTexture&& other) noexcept : id(other.id) { other.id = 0; }

ofTrueTypeFont::AtlasTexture& ofTrueTypeFont::AtlasTexture::operator=(AtlasTexture&& other) noexcept {
	if (this != &other) {
		if (id != 0) {
			glDeleteTextures(1, &id);
		}
		id = other.id;
		other.id = 0;
	}
	return *this;
}

void ofTrueTypeFont::FaceRelease::operator()(FT_FaceRec_* released) const { FT_Done_Face(released); }

ofTrueTypeFont::ofTrueTypeFont() = default;
ofTrueTypeFont::~ofTrueTypeFont() = default;
ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&&) noexcept = default;

// Not member-wise: the old face must go before the library that it may hold the last share of.
ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&& other) noexcept {
	if (this != &other) {
		unload();
		library = std::move(other.library);
		fontData = std::move(other.fontData);
		face = std::move(other.face);
		atlas = std::move(other.atlas);
		glyphs = std::move(other.glyphs);
		firstCode = other.firstCode;
		hasKerning = other.hasKerning;
	}
	return *this;
}

bool ofTrueTypeFont::isLoaded() const { return face != nullptr && atlas.id != 0; }

void ofTrueTypeFont::unload() {
	atlas = AtlasTexture();
	glyphs.clear();
	face.reset();
	fontData.clear();
	hasKerning = false;
}

bool ofTrueTypeFont::load(const std::string& filename, int fontsize, bool antialiased, bool fullCharacterSet,
	bool /*makeContours*/, float /*simplifyAmt*/, int dpi) {
	unload();
	library = freeTypeLibrary();
	if (!library) {
		return false;
	}
	const int lastCode = fullCharacterSet ? 255 : 127;
	firstCode = 32;
	if (dpi == 0) {
		dpi = globalDpi;
	}

	std::string path = ofToDataPath(filename, true);
	if (!fileExists(path)) {
		const std::string systemPath = systemFontPath(filename);
		if (systemPath.empty()) {
			ofLogError("ofTrueTypeFont") << "loadFontFace(): couldn't find font \"" << ofQuotedPath(filename) << "\"";
			return false;
		}
		ofLogVerbose("ofTrueTypeFont") << "loadFontFace(): \"" << ofQuotedPath(filename)
			<< "\" not a file in the data folder, loading the system font \"" << ofQuotedPath(systemPath) << "\"";
		path = systemPath;
	}

	// FreeType judges the file itself (and names what is wrong with it); the face then reads
	// from a copy in memory, so that nothing depends on the file after set-up.
	FT_Face opened = nullptr;
	FT_Error error = FT_New_Face(library.get(), path.c_str(), 0, &opened);
	if (error == 0) {
		FT_Done_Face(opened);
		opened = nullptr;
		error = readWholeFile(path, fontData)
			? FT_New_Memory_Face(library.get(), fontData.data(), FT_Long(fontData.size()), 0, &opened)
			: FT_Err_Cannot_Open_Resource;
	}
	if (error != 0) {
		fontData.clear();
		ofLogError("ofTrueTypeFont") << "loadFontFace(): couldn't create new face for \"" << ofQuotedPath(filename)
			<< "\": FT_Error " << error << " " << (error == 1 ? "INVALID FILENAME" : "unknown freetype");
		return false;
	}
	face.reset(opened);
	FT_Set_Char_Size(opened, fontsize * 64, fontsize * 64, dpi, dpi);
	hasKerning = FT_HAS_KERNING(opened);

	glyphs.assign(lastCode - firstCode + 1, Glyph());
	buildAtlas(antialiased, antialiased && fontsize >= 21);
	return isLoaded();
}

void ofTrueTypeFont::buildAtlas(bool antialiased, bool linearFiltering) {
	const FT_Int32 loadFlags = antialiased ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO;
	const FT_Render_Mode renderMode = antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;

	std::vector<GlyphBitmap> bitmaps(glyphs.size());
	long paddedArea = 0;
	int widest = 0;
	for (size_t i = 0; i < glyphs.size(); i++) {
		Glyph& glyph = glyphs[i];
		glyph.index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(firstCode + i));
		if (FT_Load_Glyph(face.get(), glyph.index, loadFlags) != 0 || FT_Render_Glyph(face->glyph, renderMode) != 0) {
			continue; // a code the face cannot render draws nothing and takes no room
		}
		const FT_GlyphSlot slot = face->glyph;
		glyph.advance = static_cast<float>(slot->advance.x) / 64.f;
		glyph.left = static_cast<float>(slot->bitmap_left);
		glyph.top = static_cast<float>(slot->bitmap_top);
		bitmaps[i] = coverageOf(slot->bitmap);
		glyph.width = static_cast<float>(bitmaps[i].width);
		glyph.height = static_cast<float>(bitmaps[i].height);
		paddedArea += static_cast<long>(bitmaps[i].width + 2 * glyphPadding) * (bitmaps[i].height + 2 * glyphPadding);
		widest = std::max(widest, bitmaps[i].width + 2 * glyphPadding);
	}

	const int atlasWidth = nextPowerOfTwo(std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(paddedArea))))));
	const int atlasHeight = packShelves(bitmaps, atlasWidth);

	// Luminance stays full, so that GL_MODULATE gives the current colour; alpha is the coverage.
	std::vector<unsigned char> texels(static_cast<size_t>(atlasWidth) * atlasHeight * 2, 0);
	for (size_t i = 0; i < glyphs.size(); i++) {
		const GlyphBitmap& bitmap = bitmaps[i];
		for (int row = 0; row < bitmap.height; row++) {
			for (int column = 0; column < bitmap.width; column++) {
				const size_t texel = (static_cast<size_t>(bitmap.y + row) * atlasWidth + bitmap.x + column) * 2;
				texels[texel] = 255;
				texels[texel + 1] = bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column];
			}
		}
		Glyph& glyph = glyphs[i];
		glyph.u0 = static_cast<float>(bitmap.x) / atlasWidth;
		glyph.v0 = static_cast<float>(bitmap.y) / atlasHeight;
		glyph.u1 = static_cast<float>(bitmap.x + bitmap.width) / atlasWidth;
		glyph.v1 = static_cast<float>(bitmap.y + bitmap.height) / atlasHeight;
	}

	GLint previousTexture = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
	glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
	glGenTextures(1, &atlas.id);
	glBindTexture(GL_TEXTURE_2D, atlas.id);
	const GLint filter = linearFiltering ? GL_LINEAR : GL_NEAREST;
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, atlasWidth, atlasHeight, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
		texels.data());
	glPopClientAttrib();
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const {
	if (!isLoaded()) {
		ofLogError("ofTrueTypeFont") << "drawString(): font not allocated";
		return;
	}
	// Blending, texture enables, binding and environment all come back as they were.
	glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDisable(GL_TEXTURE_RECTANGLE_ARB); // it would take precedence over the 2D atlas
	glEnable(GL_TEXTURE_2D);
	glBindTexture(GL_TEXTURE_2D, atlas.id);
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

	glBegin(GL_QUADS);
	float penX = x;
	unsigned previousIndex = 0;
	for (unsigned char byte : text) {
		const int code = byte;
		if (code < firstCode || code >= firstCode + static_cast<int>(glyphs.size())) {
			previousIndex = 0;
			continue;
		}
		const Glyph& glyph = glyphs[code - firstCode];
		if (hasKerning && previousIndex != 0 && glyph.index != 0) {
			FT_Vector kerning;
			if (FT_Get_Kerning(face.get(), previousIndex, glyph.index, FT_KERNING_DEFAULT, &kerning) == 0) {
				penX += static_cast<float>(kerning.x) / 64.f;
			}
		}
		if (glyph.width > 0 && glyph.height > 0) {
			const float left = penX + glyph.left;
			const float top = y - glyph.top;
			glTexCoord2f(glyph.u0, glyph.v0);
			glVertex2f(left, top);
			glTexCoord2f(glyph.u1, glyph.v0);
			glVertex2f(left + glyph.width, top);
			glTexCoord2f(glyph.u1, glyph.v1);
			glVertex2f(left + glyph.width, top + glyph.height);
			glTexCoord2f(glyph.u0, glyph.v1);
			glVertex2f(left, top + glyph.height);
		}
		penX += glyph.advance;
		previousIndex = glyph.index;
	}
	glEnd();
	glPopAttrib();
}

void ofTrueTypeShutdown() { processLibrary.reset(); }
