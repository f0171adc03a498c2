#pragma once
// ofTrueTypeFont, TrueType text: a face opened with FreeType, its glyphs rendered once into one
// atlas texture (kit::GlyphAtlas), strings drawn as textured quads in the current OpenGL colour.
// Names not found under the data root are looked up among the system's fonts with fontconfig.
// Also ofTrueTypeShutdown(), which lets go of both libraries at exit.

#include "internal/glyphAtlas.h"

#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

class ofTrueTypeFont {
public:
	ofTrueTypeFont();
	~ofTrueTypeFont();
	ofTrueTypeFont(ofTrueTypeFont&&) noexcept;
	ofTrueTypeFont& operator=(ofTrueTypeFont&&) noexcept;
	ofTrueTypeFont(const ofTrueTypeFont&) = delete;
	ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

	// The name is looked for under the data root, then among the system's fonts by its exact
	// family or file name. Character codes 32 to 255 with the full set, else 32 to 127.
	// Contours are not built, so makeContours and simplifyAmt change nothing. dpi 0 means 96.
	// Needs the OpenGL context current: the atlas texture is made in it.
	bool load(const std::string& filename, int fontsize, bool antialiased = true, bool fullCharacterSet = true,
		bool makeContours = false, float simplifyAmt = 0.3f, int dpi = 0);
	bool isLoaded() const;

	// Draws from x along the baseline y (y grows downward) in the current colour, alpha included.
	// Each byte of the text is one character code; codes outside the loaded range are skipped.
	void drawString(const std::string& text, float x, float y) const;

private:
	// Owns one texture name and deletes it in the context current at that moment.
	class AtlasTexture {
	public:
		AtlasTexture() = default;
		~AtlasTexture();
		AtlasTexture(AtlasTexture&& other) noexcept;
		AtlasTexture& operator=(AtlasTexture&& other) noexcept;
		unsigned id = 0;

	private:
		void release();
	};

	struct FaceRelease {
		void operator()(FT_FaceRec_* face) const;
	};

	void unload();
	void uploadAtlas(const kit::GlyphAtlas& rendered, bool linearFiltering);

	// Declared before the face so that the face is released first.
	std::shared_ptr<FT_LibraryRec_> library;
	// The whole file, read once at load: FreeType reads its glyphs from here, never again from
	// the file, which may change or vanish while the program runs. Declared before the face.
	std::vector<unsigned char> fontData;
	std::unique_ptr<FT_FaceRec_, FaceRelease> face;
	AtlasTexture atlas;
	std::vector<kit::GlyphAtlas::Glyph> glyphs;
	int firstCode = 32;
	bool hasKerning = false;
};

// Lets go of the process's FreeType library (fonts still alive keep it until they are destroyed)
// and of fontconfig's configuration, read again at the next system font lookup.
void ofTrueTypeShutdown();
