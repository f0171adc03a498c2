// Writes the media folder that the player reads: the demo set, or with --fixture the tests' set.
//   make_media --out DIR --font TTF [--seconds N] [--fixture]

#include "mediaWriter.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {
int usage() {
	std::cerr << "usage: make_media --out DIR --font TTF [--seconds N] [--fixture]\n";
	return 2;
}
} // namespace

int main(int argc, char** argv) {
	std::string out;
	MediaSetOptions options;
	bool fixture = false;
	for (int i = 1; i < argc; ++i) {
		const std::string argument = argv[i];
		const bool hasValue = i + 1 < argc;
		if (argument == "--out" && hasValue) {
			out = argv[++i];
		} else if (argument == "--font" && hasValue) {
			options.fontSource = argv[++i];
		} else if (argument == "--seconds" && hasValue) {
			char* end = nullptr;
			options.recordingSeconds = std::strtod(argv[++i], &end);
			if (*end != '\0' || !(options.recordingSeconds > 0)) {
				return usage();
			}
		} else if (argument == "--fixture") {
			fixture = true;
		} else {
			return usage();
		}
	}
	if (out.empty() || options.fontSource.empty()) {
		return usage();
	}
	try {
		if (fixture) {
			writeFixtureMediaSet(out, options);
		} else {
			writeDemoMediaSet(out, options);
		}
	} catch (const std::exception& error) {
		std::cerr << "make_media: " << error.what() << "\n";
		return 1;
	}
	return 0;
}
