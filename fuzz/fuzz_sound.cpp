// Whole-file decoding to 16-bit samples of any bytes given as a recording.

#include "fuzzInput.h"
#include "ofLog.h"
#include "sound/decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	ofSetLogLevel(OF_LOG_SILENT);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	auto sound = kit::decodeSound(writeFuzzInput(data, size));
	if (sound) {
		// The frame count and the samples must agree, or playback reads past the end.
		if (sound->channels <= 0 || sound->sampleRate <= 0 ||
			sound->samples.size() != size_t(sound->frames) * size_t(sound->channels)) {
			__builtin_trap();
		}
	}
	return 0;
}
