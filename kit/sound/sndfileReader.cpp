#include "soundReader.h"

#include <sndfile.h>

namespace kit {

SoundRead readWithSndfile(const std::string& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (!file) {
		return {nullptr, std::string("libsndfile cannot read it: ") + sf_strerror(nullptr)};
	}
	if (info.channels < 1 || info.samplerate < 1) {
		sf_close(file);
		return {nullptr, "it claims no channel or no sample rate"};
	}
	// Floating-point sources may exceed full scale; let libsndfile scale them into 16 bits.
	sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
	auto sound = std::make_shared<DecodedSound>();
	sound->channels = info.channels;
	sound->sampleRate = info.samplerate;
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
	SoundRead result{sound, ""};
	if (sf_error(file) != SF_ERR_NO_ERROR && sound->samples.empty()) {
		result = {nullptr, std::string("damaged before its first frame: ") + sf_strerror(file)};
	}
	sf_close(file);
	return result;
}

} // namespace kit
