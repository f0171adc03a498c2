#include "ofLog.h"

#include <cstdio>

namespace {
ofLogLevel currentLogLevel = OF_LOG_NOTICE;

void writeLine(ofLogLevel level, const std::string& module, const std::string& message) {
	if (level < currentLogLevel || level == OF_LOG_SILENT) {
		return;
	}
	std::string line = "[" + ofGetLogLevelName(level) + "] ";
	if (!module.empty()) {
		line += module + ": ";
	}
	line += message + '\n';
	FILE* stream = level >= OF_LOG_ERROR ? stderr : stdout;
	std::fwrite(line.data(), 1, line.size(), stream);
	std::fflush(stream);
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
