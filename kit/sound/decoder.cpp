#include "decoder.h"

#include "internal/files.h"
#include "ofLog.h"
#include "soundReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace kit {

namespace {
// Containers that libsndfile recognises by their first four bytes. Anything else is taken
// for MPEG audio and given to libmpg123 directly, quietly: through libsndfile it would print
// its resync notes for a damaged or foreign file on standard error.
bool isSndfileContainer(const std::array<char, 4>& magic) {
	for (const char* tag : {"RIFF", "RIFX", "RF64", "FORM", "fLaC", "OggS"}) {
		if (std::memcmp(magic.data(), tag, 4) == 0) {
			return true;
		}
	}
	return false;
}

// The reason on a verbose line: the player's own error line says only that the load failed.
std::shared_ptr<const DecodedSound> refused(const std::string& path, const std::string& reason) {
	ofLogVerbose("kit::decodeSound") << kit::quotedPath(path) << " not decoded: " << reason;
	return nullptr;
}

// The reader the file's first four bytes choose, or null with the reason set.
SoundReader readerFor(const std::string& path, std::string& failure) {
	const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (file < 0) {
		failure = std::string("cannot open it: ") + std::strerror(errno);
		return nullptr;
	}
	std::array<char, 4> magic{};
	const ssize_t count = read(file, magic.data(), magic.size());
	const int readError = errno;
	close(file);
	if (count < 0) {
		failure = std::string("cannot read it: ") + std::strerror(readError);
	} else if (count == 0) {
		failure = "the file is empty";
	} else if (size_t(count) < magic.size()) {
		failure = "too short to hold a recording";
	} else {
		return isSndfileContainer(magic) ? readWithSndfile : readMpeg;
	}
	return nullptr;
}
} // namespace

std::shared_ptr<const DecodedSound> decodeSound(const std::string& path) {
	// A pipe or a device would block the open or never end.
	if (isSpecialFile(path)) {
		return refused(path, "not a regular file");
	}
	std::string failure;
	const SoundReader reader = readerFor(path, failure);
	if (!reader) {
		return refused(path, failure);
	}
	SoundRead read;
	try {
		read = reader(path);
	} catch (const std::bad_alloc&) {
		// A recording is held whole: one whose samples do not fit in memory fails as any other.
		return refused(path, "out of memory");
	}
	if (!read.sound) {
		return refused(path, read.failure);
	}
	read.sound->frames = int64_t(read.sound->samples.size() / size_t(read.sound->channels));
	return read.sound;
}

} // namespace kit
