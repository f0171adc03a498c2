#pragma once
// Recordings of known samples for the sound tests, written with the media writers.

#include "audioWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit frames whose every sample differs from its neighbours: frame k of
// channel c holds first + step * k, negated on odd channels.
std::vector<int16_t> rampSamples(int frames, int channels, int first = 1000, int step = 7);

// Writes 16-bit samples so that a lossless format (WAV, FLAC) decodes to exactly them.
void writeExactRecording(
	const std::string& path, AudioFormat format, int sampleRate, int channels, const std::vector<int16_t>& samples);
