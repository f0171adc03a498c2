#include "audioWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
int sndfileFormat(AudioFormat format) {
	switch (format) {
	case AudioFormat::mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
	case AudioFormat::wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
	case AudioFormat::flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
	case AudioFormat::ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	}
	throw std::invalid_argument("unknown audio format");
}

// Raised-cosine ramp from 0 at x = 0 to 1 at x = 1.
double smoothRamp(double x) {
	x = std::clamp(x, 0.0, 1.0);
	return 0.5 - 0.5 * std::cos(M_PI * x);
}
} // namespace

void writeRecording(
	const std::string& path, AudioFormat format, const std::vector<float>& interleaved, int sampleRate, int channels) {
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = channels;
	info.format = sndfileFormat(format);
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (!file) {
		throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
	}
	if (format == AudioFormat::mp3) {
		// Constant bit rate: a plain stream that every decoder reads and the same bytes each run.
		int mode = SF_BITRATE_MODE_CONSTANT;
		sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
	}
	const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
	const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
	const std::string error = sf_strerror(file);
	if (sf_close(file) != 0 || written != frames) {
		throw std::runtime_error("cannot write " + path + ": " + error);
	}
}

std::vector<float> synthesiseVoiceTone(double frequency, double seconds, int sampleRate, int channels) {
	// Relative strengths of the fundamental and its harmonics: a soft, vowel-like colour.
	static const double harmonics[] = {1.0, 0.55, 0.32, 0.18, 0.10, 0.05};
	double harmonicSum = 0;
	for (double strength : harmonics) {
		harmonicSum += strength;
	}
	const double vibratoRate = 5.0;    // Hz
	const double vibratoDepth = 0.006; // relative pitch swing, about a tenth of a semitone
	// The partials seldom peak together: the tone reaches about a third of full scale, so three
	// groups sounding at once stay clear of clipping.
	const double peak = 0.5;
	const double ramp = std::min(0.15, seconds / 4);

	const long frames = std::lround(seconds * sampleRate);
	std::vector<float> samples(static_cast<size_t>(frames) * channels);
	double phase = 0;
	for (long n = 0; n < frames; ++n) {
		const double t = double(n) / sampleRate;
		const double envelope = smoothRamp(t / ramp) * smoothRamp((seconds - t) / ramp);
		double value = 0;
		for (size_t h = 0; h < std::size(harmonics); ++h) {
			value += harmonics[h] * std::sin((h + 1) * phase);
		}
		const float sample = static_cast<float>(peak * envelope * value / harmonicSum);
		std::fill_n(samples.begin() + n * channels, channels, sample);
		// The phase follows the vibrato's instantaneous frequency, so the pitch bends without jumps.
		const double instantaneous = frequency * (1 + vibratoDepth * std::sin(2 * M_PI * vibratoRate * t));
		phase = std::fmod(phase + 2 * M_PI * instantaneous / sampleRate, 2 * M_PI);
	}
	return samples;
}
