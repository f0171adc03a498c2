// Decoding and conversion to 8-bit pixels of any bytes given as an image file.

#include "fuzzInput.h"
#include "internal/imageHeader.h"
#include "ofImage.h"
#include "ofLog.h"

#include <FreeImage.h>

#include <optional>

namespace {
volatile unsigned pixelSum; // kept, so that the reads are not optimised away

// A header that claims more pixels than the largest photograph the program is given, yet few
// enough for the loader to admit without a context in one of the loads below (the grey one
// takes a byte a pixel, within kit::imageDecodedBytesLimit up to 32768 x 32768), makes FreeImage
// allocate and fill that much from a few bytes: seconds and most of the run's memory limit
// inside FreeImage, saying nothing of our code, so such inputs are left out, judged by the
// header as the loader reads it (a GIF's by its logical screen and its first image). Larger
// claims go on to the loader, which refuses them from their header.
bool claimsLargeImageWithinTheLimit(const std::string& path) {
	const std::optional<kit::ImageHeader> header = kit::readImageHeader(FreeImage_GetFileType(path.c_str(), 0), path);
	if (!header) {
		return false;
	}
	const unsigned long long pixels = 1ull * header->width * header->height;
	return pixels > 8192ull * 8192ull && pixels <= kit::imageDecodedBytesLimit;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	// A failed load logs a line by design; thousands of them would only slow the run.
	ofSetLogLevel(OF_LOG_SILENT);
	FreeImage_Initialise();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string& path = writeFuzzInput(data, size);
	if (claimsLargeImageWithinTheLimit(path)) {
		return 0;
	}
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
