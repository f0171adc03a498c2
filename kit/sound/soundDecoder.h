#pragma once
// Whole-file decoding of a recording into memory, so that playback never touches the disk.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ofDecodedSound {
	std::vector<int16_t> samples; // interleaved, channels per frame
	int channels = 0;
	int sampleRate = 0;
	int64_t frames = 0;
};

// The format is taken from the file's content (MP3, WAV, FLAC, Ogg and the rest that
// libsndfile reads), not from its name; null when the file cannot be opened or decoded.
std::shared_ptr<const ofDecodedSound> ofDecodeSound(const std::string& path);
