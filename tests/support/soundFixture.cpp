#include "soundFixture.h"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>

std::vector<int16_t> rampSamples(int frames, int channels, int first, int step) {
	std::vector<int16_t> samples;
	samples.reserve(size_t(frames) * size_t(channels));
	for (int frame = 0; frame < frames; ++frame) {
		const int value = (first + step * frame) % 32000;
		for (int channel = 0; channel < channels; ++channel) {
			samples.push_back(int16_t(channel % 2 ? -value : value));
		}
	}
	return samples;
}

std::vector<int16_t> sineSamples(int frames, int channels, int sampleRate, double frequency) {
	std::vector<int16_t> samples;
	samples.reserve(size_t(frames) * size_t(channels));
	for (int frame = 0; frame < frames; ++frame) {
		const double value = 16000 * std::sin(2 * M_PI * frequency * frame / sampleRate);
		for (int channel = 0; channel < channels; ++channel) {
			samples.push_back(int16_t(std::lround(value)));
		}
	}
	return samples;
}

void writeRecording(const std::string& path, int format, int sampleRate, int channels, const std::vector<int16_t>& samples) {
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = channels;
	info.format = format;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (!file) {
		throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
	}
	const sf_count_t frames = sf_count_t(samples.size() / size_t(channels));
	const sf_count_t written = sf_writef_short(file, samples.data(), frames);
	sf_close(file);
	if (written != frames) {
		throw std::runtime_error("short write to " + path);
	}
}

int recordingFormat(const std::string& name) {
	if (name == "wav") {
		return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
	}
	if (name == "flac") {
		return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
	}
	if (name == "ogg") {
		return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	}
	if (name == "mp3") {
		return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
	}
	throw std::invalid_argument("unknown recording format " + name);
}
