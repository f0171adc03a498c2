#pragma once
// kit::DecodedSound and kit::decodeSound, the sound engine's decoding: a recording is decoded
// whole into memory at load, so that playback never touches the disk. The format is taken from
// the file's first bytes, not from its name: libsndfile's containers (WAV, AIFF, FLAC, Ogg and
// the rest it reads) go to its reader, anything else to the MPEG reader of libmpg123 (see
// soundReader.h). Why a file gave no sound is told on a verbose log line, off by default.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct DecodedSound {
	std::vector<int16_t> samples; // interleaved, channels per frame
	int channels = 0;
	int sampleRate = 0;
	int64_t frames = 0;
};

// The whole sound of the file; null when it cannot be opened or decoded. A file damaged
// part-way gives what decoded before the damage, as a shorter recording.
std::shared_ptr<const DecodedSound> decodeSound(const std::string& path);

} // namespace kit
