#include "ofLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
ofLogLevel currentLogLevel = OF_LOG_NOTICE;

// The line is put together on the stack when it fits, so that a line can still be written when
// memory has run out (the last line of a program that cannot go on). A line that cannot be
// written (its reader has gone: EPIPE, SIGPIPE being ignored) is dropped.
void writeLine(ofLogLevel level, const std::string& module, const std::string& message) {
	if (level < currentLogLevel || level == OF_LOG_SILENT) {
		return;
	}
	const std::string levelName = ofGetLogLevelName(level); // short enough to need no allocation
	const char* separator = module.empty() ? "" : ": ";
	const std::size_t length = levelName.size() + module.size() + std::strlen(separator) + message.size() + 4;
	char onStack[1024];
	std::string onHeap(length > sizeof onStack ? length : 0, '\0');
	char* const line = onHeap.empty() ? onStack : onHeap.data();
	char* end = line;
	auto append = [&end](const char* text, std::size_t size) { end = std::copy(text, text + size, end); };
	append("[", 1);
	append(levelName.data(), levelName.size());
	append("] ", 2);
	append(module.data(), module.size());
	append(separator, std::strlen(separator));
	append(message.data(), message.size());
	append("\n", 1);
	FILE* stream = level >= OF_LOG_ERROR ? stderr : stdout;
	std::fwrite(line, 1, length, stream);
	std::fflush(stream);
	// A failed write is not retried; the stream is ready for the next line.
	std::clearerr(stream);
}
} // namespace

void ofSetLogLevel(ofLogLevel level) { currentLogLevel = level; }

ofLogLevel ofGetLogLevel() { return currentLogLevel; }

std::string ofGetLogLevelName(ofLogLevel level) {
	switch (level) {
	case OF_LOG_VERBOSE: return "verbose";
	case OF_LOG_NOTICE: return "notice ";
	case OF_LOG_WARNING: return "warning";
	case OF_LOG_ERROR: return " error ";
	case OF_LOG_FATAL_ERROR: return " fatal ";
	case OF_LOG_SILENT: return "silent ";
	}
	return "";
}

std::string kit::quotedPath(const std::string& path) {
	std::string quoted = "\"";
	for (char c : path) {
		if (c == '"' || c == '&') {
			quoted += '&';
		}
		quoted += c;
	}
	return quoted + "\"";
}

ofLog::ofLog() : ofLog(OF_LOG_NOTICE, "", Streamed()) {}

ofLog::ofLog(ofLogLevel level) : ofLog(level, "", Streamed()) {}

ofLog::ofLog(ofLogLevel level, const std::string& message) : ofLog(level, "", message) {}

ofLog::ofLog(ofLogLevel level, const std::string& module, const std::string& message) : level(level), module(module) {
	writeLine(level, module, message);
	written = true;
}

ofLog::ofLog(ofLogLevel level, const std::string& module, Streamed) : level(level), module(module) {}

ofLog::~ofLog() {
	if (!written) {
		writeLine(level, module, message.str());
	}
}
