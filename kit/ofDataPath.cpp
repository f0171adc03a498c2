#include "ofDataPath.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace {
// The kit's default before the application names its own.
std::string dataPathRoot = "data/";

std::string withTrailingSlash(std::string path) {
	if (path.empty() || path.back() != '/') {
		path += '/';
	}
	return path;
}

bool startsWith(const std::string& text, const std::string& prefix) {
	return text.compare(0, prefix.size(), prefix) == 0;
}

// The way from the directory to the root, by path arithmetic alone: the file system is not
// asked, so a root that does not exist, or a link on the way, changes nothing.
std::string relativeFrom(const fs::path& directory, const std::string& root) {
	fs::path way = fs::absolute(root, directory).lexically_normal().lexically_relative(directory.lexically_normal());
	// A trailing slash leaves a last "." element.
	if (way.filename() == "." && way != ".") {
		way = way.parent_path();
	}
	return way.string();
}

std::string canonicalOr(const fs::path& path, const fs::path& fallback) {
	boost::system::error_code error;
	fs::path resolved = fs::canonical(path, error);
	return error ? fallback.string() : resolved.string();
}
} // namespace

void ofSetDataPathRoot(const std::string& root) { dataPathRoot = root; }

std::string ofGetDataPathRoot() { return dataPathRoot; }

std::string ofToDataPath(const std::string& path, bool absolute) {
	fs::path requested(path);
	if (requested.is_absolute()) {
		return canonicalOr(requested, requested);
	}

	const std::string rootPrefix = withTrailingSlash(dataPathRoot);
	const fs::path workingDirectory = fs::current_path();
	const std::string relativePrefix = withTrailingSlash(relativeFrom(workingDirectory, dataPathRoot));

	std::string joined;
	if (startsWith(path, rootPrefix) || startsWith(path, relativePrefix)) {
		joined = path;
	} else {
		joined = (absolute ? rootPrefix : relativePrefix) + path;
	}
	if (!absolute) {
		return joined;
	}
	const fs::path absolutePath = fs::absolute(joined, workingDirectory);
	return canonicalOr(absolutePath, absolutePath);
}
