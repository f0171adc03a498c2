#pragma once
// What the start-up benchmark's bare programs do alike: the player's 74 media files decoded in
// the player's order with the same libraries (the recordings through the kit's decoder on
// libmpg123, the images with FreeImage, the font's 224 glyphs with FreeType), and held as the
// player holds them.

#include "sound/decoder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// 8-bit channels (3 or 4), top row first, red first, as the player keeps its pixels.
struct BareImage {
	int width = 0;
	int height = 0;
	int channels = 0;
	std::unique_ptr<unsigned char[]> pixels;
};

struct BareMedia {
	std::vector<BareImage> images; // the start panel first, then the player's load order
	std::vector<std::shared_ptr<const kit::DecodedSound>> sounds;
};

// Decodes every file of the media folder, calling decoded after each image; writes one line to
// standard error for each file that fails and returns how many did.
int decodeMediaSet(const std::string& folder, BareMedia& media, const std::function<void(const BareImage&)>& decoded);
