// Decoding and conversion to 8-bit pixels of any bytes given as an image file.

#include "fuzzInput.h"
#include "ofImage.h"
#include "ofLog.h"

namespace {
volatile unsigned pixelSum; // kept, so that the reads are not optimised away
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	// A failed load logs a line by design; thousands of them would only slow the run.
	ofSetLogLevel(OF_LOG_SILENT);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string& path = writeFuzzInput(data, size);
	ofPixels pixels;
	if (ofLoadImage(pixels, path)) {
		// Every byte of the converted pixels is read, so that a short buffer shows.
		const unsigned char* bytes = pixels.getData();
		const size_t count = size_t(pixels.getWidth()) * pixels.getHeight() * pixels.getNumChannels();
		unsigned sum = 0;
		for (size_t i = 0; i < count; ++i) {
			sum += bytes[i];
		}
		pixelSum = sum;
	}
	ofImageLoadSettings grey;
	grey.grayscale = true;
	ofLoadImage(pixels, path, grey);
	return 0;
}
