#include "soundDecoder.h"

#include "ofFileUtils.h"

#include <mpg123.h>
#include <sndfile.h>

#include <array>
#include <cstring>
#include <fstream>

namespace {
// Containers that libsndfile recognises by their first four bytes. Anything else is taken
// for MPEG audio and given to libmpg123 directly, quietly: through libsndfile it would print
// its resync notes for a damaged or foreign file on standard error.
bool isSndfileContainer(const std::array<char, 4>& magic) {
	for (const char* tag : {"RIFF", "RIFX", "RF64", "FORM", "fLaC", "OggS"}) {
		if (std::memcmp(magic.data(), tag, 4) == 0) {
			return true;
		}
	}
	return false;
}

std::shared_ptr<ofDecodedSound> newSound(int channels, int sampleRate) {
	auto sound = std::make_shared<ofDecodedSound>();
	sound->channels = channels;
	sound->sampleRate = sampleRate;
	return sound;
}

void finish(ofDecodedSound& sound) {
	sound.frames = int64_t(sound.samples.size() / size_t(sound.channels));
}

std::shared_ptr<const ofDecodedSound> decodeWithSndfile(const std::string& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (!file) {
		return nullptr;
	}
	if (info.channels < 1 || info.samplerate < 1) {
		sf_close(file);
		return nullptr;
	}
	// Floating-point sources may exceed full scale; let libsndfile scale them into 16 bits.
	sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
	auto sound = newSound(info.channels, info.samplerate);
	const sf_count_t chunkFrames = 16384;
	std::vector<int16_t> chunk(size_t(chunkFrames) * size_t(info.channels));
	for (;;) {
		const sf_count_t read = sf_readf_short(file, chunk.data(), chunkFrames);
		if (read <= 0) {
			break;
		}
		sound->samples.insert(sound->samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
	}
	// A file damaged part-way keeps what decoded before the damage, as a shorter recording.
	const bool failed = sf_error(file) != SF_ERR_NO_ERROR && sound->samples.empty();
	sf_close(file);
	if (failed) {
		return nullptr;
	}
	finish(*sound);
	return sound;
}

std::shared_ptr<const ofDecodedSound> decodeMpeg(const std::string& path) {
	mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
	if (!decoder) {
		return nullptr;
	}
	mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
	// 16-bit output at the stream's own rate and channel count.
	mpg123_format_none(decoder);
	const long* rates = nullptr;
	size_t rateCount = 0;
	mpg123_rates(&rates, &rateCount);
	for (size_t index = 0; index < rateCount; ++index) {
		mpg123_format(decoder, rates[index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
	}

	std::shared_ptr<ofDecodedSound> sound;
	long rate = 0;
	int channels = 0;
	int encoding = 0;
	if (mpg123_open(decoder, path.c_str()) == MPG123_OK &&
		mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK && channels > 0 && rate > 0) {
		sound = newSound(channels, int(rate));
		std::vector<unsigned char> chunk(65536);
		size_t done = 0;
		// Decoding ends at the stream's end, at damage, or where its format would change.
		while (mpg123_read(decoder, chunk.data(), chunk.size(), &done) == MPG123_OK || done > 0) {
			const auto* begin = reinterpret_cast<const int16_t*>(chunk.data());
			sound->samples.insert(sound->samples.end(), begin, begin + done / sizeof(int16_t));
			done = 0;
		}
		sound->samples.resize(sound->samples.size() - sound->samples.size() % size_t(channels));
	}
	mpg123_close(decoder);
	mpg123_delete(decoder);
	// A header alone, without a single decodable frame, is not a recording.
	if (!sound || sound->samples.empty()) {
		return nullptr;
	}
	finish(*sound);
	return sound;
}
} // namespace

std::shared_ptr<const ofDecodedSound> ofDecodeSound(const std::string& path) {
	// A pipe or a device would block the open or never end.
	if (ofIsSpecialFile(path)) {
		return nullptr;
	}
	std::array<char, 4> magic{};
	std::ifstream file(path, std::ios::binary);
	if (!file.read(magic.data(), magic.size())) {
		return nullptr;
	}
	file.close();
	return isSndfileContainer(magic) ? decodeWithSndfile(path) : decodeMpeg(path);
}
