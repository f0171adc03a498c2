#include "ofTrueTypeFont.h"

#include "internal/files.h"
#include "internal/glContext.h"
#include "ofDataPath.h"
#include "ofLog.h"

#include <GL/glew.h>
#include <boost/filesystem.hpp>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <new>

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

std::shared_ptr<FT_LibraryRec_> processLibrary;
bool fontconfigLoaded = false;

std::shared_ptr<FT_LibraryRec_> freeTypeLibrary() {
	if (!processLibrary) {
		FT_Library library = nullptr;
		if (FT_Init_FreeType(&library) != 0) {
			// Not pinned: FreeType's set-up fails only when memory runs out.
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
	fontconfigLoaded = true;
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

void logFaceFailure(const std::string& filename, FT_Error error) {
	// Pinned by FontTest.LoadResultsAndErrorLines and BadMedia.GiveTheirLineOrLoadAndThePlayerRunsOn.
	ofLogError("ofTrueTypeFont") << "loadFontFace(): couldn't create new face for \"" << kit::quotedPath(filename)
								 << "\": FT_Error " << error << " "
								 << (error == 1 ? "INVALID FILENAME" : "unknown freetype");
}

bool fileExists(const std::string& path) {
	boost::system::error_code error;
	return boost::filesystem::exists(path, error);
}

} // namespace

// An atlas that outlives its context went with it.
void ofTrueTypeFont::AtlasTexture::release() {
	if (id != 0 && kit::contextIsCurrent()) {
		glDeleteTextures(1, &id);
	}
	id = 0;
}

ofTrueTypeFont::AtlasTexture::~AtlasTexture() { release(); }

ofTrueTypeFont::AtlasTexture::AtlasTexture(AtlasTexture&& other) noexcept : id(other.id) { other.id = 0; }

ofTrueTypeFont::AtlasTexture& ofTrueTypeFont::AtlasTexture::operator=(AtlasTexture&& other) noexcept {
	if (this != &other) {
		release();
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
			// Pinned by FontTest.LoadResultsAndErrorLines and
			// Setup.FailedLoadsLogOneLineEachInLoadOrderAndSetupGoesOn.
			ofLogError("ofTrueTypeFont") << "loadFontFace(): couldn't find font \"" << kit::quotedPath(filename)
										 << "\"";
			return false;
		}
		ofLogVerbose("ofTrueTypeFont") << "loadFontFace(): \"" << kit::quotedPath(filename)
									   << "\" not a file in the data folder, loading the system font \""
									   << kit::quotedPath(systemPath) << "\"";
		path = systemPath;
	}

	// FreeType judges the file itself (and names what is wrong with it); the face then reads
	// from a copy in memory, so that nothing depends on the file after set-up. A pipe or a
	// device is not opened: it would block the open or never end.
	FT_Face opened = nullptr;
	FT_Error error =
		kit::isSpecialFile(path) ? FT_Err_Cannot_Open_Resource : FT_New_Face(library.get(), path.c_str(), 0, &opened);
	if (error == 0) {
		FT_Done_Face(opened);
		opened = nullptr;
		try {
			error = readWholeFile(path, fontData)
				? FT_New_Memory_Face(library.get(), fontData.data(), FT_Long(fontData.size()), 0, &opened)
				: FT_Err_Cannot_Open_Resource;
		} catch (const std::bad_alloc&) {
			error = FT_Err_Out_Of_Memory;
		}
	}
	if (error != 0) {
		fontData.clear();
		logFaceFailure(filename, error);
		return false;
	}
	face.reset(opened);
	FT_Set_Char_Size(opened, fontsize * 64, fontsize * 64, dpi, dpi);
	hasKerning = FT_HAS_KERNING(opened);

	// Memory for the glyphs or their texture that cannot be had fails the load as FreeType's own
	// lack of memory does, with its code.
	try {
		kit::GlyphAtlas rendered = kit::GlyphAtlas::render(opened, firstCode, lastCode, antialiased);
		uploadAtlas(rendered, antialiased && fontsize >= 21);
		glyphs = std::move(rendered.glyphs);
	} catch (const std::bad_alloc&) {
		unload();
		logFaceFailure(filename, FT_Err_Out_Of_Memory);
		return false;
	}
	return isLoaded();
}

void ofTrueTypeFont::uploadAtlas(const kit::GlyphAtlas& rendered, bool linearFiltering) {
	GLint previousTexture = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
	glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
	kit::discardGlErrors();
	glGenTextures(1, &atlas.id);
	glBindTexture(GL_TEXTURE_2D, atlas.id);
	const GLint filter = linearFiltering ? GL_LINEAR : GL_NEAREST;
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, rendered.width, rendered.height, 0, GL_LUMINANCE_ALPHA,
		GL_UNSIGNED_BYTE, rendered.texels.data());
	const bool outOfMemory = glGetError() == GL_OUT_OF_MEMORY;
	glPopClientAttrib();
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
	if (outOfMemory) {
		throw std::bad_alloc();
	}
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const {
	if (!isLoaded()) {
		// Pinned by FontTest.FontWithoutFaceDrawsNothingAndSaysSoAtEachCall and
		// BadMedia.GiveTheirLineOrLoadAndThePlayerRunsOn.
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
		const kit::GlyphAtlas::Glyph& glyph = glyphs[code - firstCode];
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

void ofTrueTypeShutdown() {
	processLibrary.reset();
	// Fontconfig keeps its configuration, read at the first lookup, until told to let it go.
	if (fontconfigLoaded) {
		FcFini();
		fontconfigLoaded = false;
	}
}
