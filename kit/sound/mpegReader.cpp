#include "soundReader.h"

#include <mpg123.h>

namespace kit {

SoundRead readMpeg(const std::string& path) {
	int error = MPG123_OK;
	mpg123_handle* decoder = mpg123_new(nullptr, &error);
	if (!decoder) {
		return {nullptr, std::string("libmpg123 could not start: ") + mpg123_plain_strerror(error)};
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

	SoundRead result;
	long rate = 0;
	int channels = 0;
	int encoding = 0;
	if (mpg123_open(decoder, path.c_str()) != MPG123_OK) {
		result.failure = std::string("libmpg123 cannot open it: ") + mpg123_strerror(decoder);
	} else if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || rate < 1) {
		result.failure = "no decoder for the content: not a container libsndfile reads, and no MPEG audio frame";
	} else {
		auto sound = std::make_shared<DecodedSound>();
		sound->channels = channels;
		sound->sampleRate = int(rate);
		std::vector<unsigned char> chunk(65536);
		size_t done = 0;
		// Decoding ends at the stream's end, at damage, or where its format would change.
		while (mpg123_read(decoder, chunk.data(), chunk.size(), &done) == MPG123_OK || done > 0) {
			const auto* begin = reinterpret_cast<const int16_t*>(chunk.data());
			sound->samples.insert(sound->samples.end(), begin, begin + done / sizeof(int16_t));
			done = 0;
		}
		sound->samples.resize(sound->samples.size() - sound->samples.size() % size_t(channels));
		// A header alone, without a single decodable frame, is not a recording.
		if (sound->samples.empty()) {
			result.failure = "an MPEG header without a single decodable frame";
		} else {
			result.sound = std::move(sound);
		}
	}
	mpg123_close(decoder);
	mpg123_delete(decoder);
	return result;
}

} // namespace kit
