#pragma once
// Small recordings written with libsndfile, for the sound tests: known samples in any format
// that libsndfile writes (WAV, FLAC, Ogg Vorbis, MP3).

#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit frames whose every sample differs from its neighbours: frame k of
// channel c holds first + step * k, negated on odd channels.
std::vector<int16_t> rampSamples(int frames, int channels, int first = 1000, int step = 7);

// A sine of the given frequency at half full scale, for lossy formats.
std::vector<int16_t> sineSamples(int frames, int channels, int sampleRate, double frequency);

// format: libsndfile's major | minor type, e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16.
// Throws std::runtime_error when libsndfile refuses.
void writeRecording(const std::string& path, int format, int sampleRate, int channels, const std::vector<int16_t>& samples);

// The formats the tests write, by name: "wav", "flac", "ogg", "mp3".
int recordingFormat(const std::string& name);
