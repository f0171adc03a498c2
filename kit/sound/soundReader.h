#pragma once
// The readers behind kit::decodeSound, one per decoding library and all of one form: a path in,
// the whole sound out, or the reason why not. sndfileReader.cpp reads the containers that
// libsndfile knows, mpegReader.cpp MPEG audio through libmpg123. A reader is only given a
// regular file that the decoder has opened and chosen it for by its first bytes; it writes
// nothing on the console (the decoder logs the reason).

#include "decoder.h"

#include <memory>
#include <string>

namespace kit {

// A reader's answer: the sound with its samples, channels and rate (the decoder counts the
// frames), or null and the reason, in words, that the decoder logs.
struct SoundRead {
	std::shared_ptr<DecodedSound> sound;
	std::string failure;
};

using SoundReader = SoundRead (*)(const std::string& path);

SoundRead readWithSndfile(const std::string& path);
SoundRead readMpeg(const std::string& path);

} // namespace kit
