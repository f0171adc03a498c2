/*
 * Builds 16-bit sample ramps of known values and writes them through the float recording writer,
 * so that a lossless file decodes back to the same integers.
 */
#include "soundFixture.h"

std::vector<int16_t> rampSamples(int frames, int channels, int first, int step) {
	std::vector<int16_t> samples;
	samples.reserve(size_t(frames) * size_t(channels));
	for (int frame = 0; frame < frames; ++frame) {
		// The modulo keeps each value below 32000, so it and its negation fit int16_t; with the
		// defaults, frame 3 is 1021.
		const int value = (first + step * frame) % 32000;
		for (int channel = 0; channel < channels; ++channel) {
			samples.push_back(int16_t(channel % 2 ? -value : value));
		}
	}
	return samples;
}

void writeExactRecording(
	const std::string& path, AudioFormat format, int sampleRate, int channels, const std::vector<int16_t>& samples) {
	// libsndfile scales floats by 32767 into 16 bits, so this division comes back exactly.
	std::vector<float> scaled(samples.begin(), samples.end());
	for (float& sample : scaled) {
		sample /= 32767.0f;
	}
	writeRecording(path, format, scaled, sampleRate, channels);
}
