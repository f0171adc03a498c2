#pragma once
// Writing recordings with libsndfile, and the synthetic voice tone of the demo recordings.

#include <string>
#include <vector>

enum class AudioFormat {
	mp3,
	wav,
	flac,
	ogg
};

// Writes interleaved samples (-1 to 1) in the format given, whatever the file's name says.
// MP3 takes the sample rates of MPEG audio only (44100 and 48000 among them).
// Throws std::runtime_error when the file cannot be written.
void writeRecording(
	const std::string& path, AudioFormat format, const std::vector<float>& interleaved, int sampleRate, int channels);

// A sustained, voice-like tone: the fundamental and a few harmonics, a gentle vibrato,
// and a soft attack and release, so that looping or reversing near either end makes no click.
// The same arguments give the same samples, interleaved, the channels alike.
std::vector<float> synthesiseVoiceTone(double frequency, double seconds, int sampleRate, int channels);
