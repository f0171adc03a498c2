#pragma once
// The loaders under test read files, so each input goes through one file of the process's own.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

inline const std::string& fuzzInputPath() {
	static const std::string path = "/tmp/fuzz-" + std::to_string(getpid()) + ".bin";
	return path;
}

inline const std::string& writeFuzzInput(const uint8_t* data, size_t size) {
	std::ofstream(fuzzInputPath(), std::ios::binary | std::ios::trunc)
		.write(reinterpret_cast<const char*>(data), std::streamsize(size));
	return fuzzInputPath();
}
