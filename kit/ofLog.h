#pragma once
// ofLog, the console log: "[" + level + "] " + module + ": " + message, one flushed line per
// message. Error and fatal lines go to standard error, the rest to standard output. The level is
// notice unless ofSetLogLevel() changes it, so verbose lines (the kit's reasons) are not written.

#include <sstream>
#include <string>

enum ofLogLevel {
	OF_LOG_VERBOSE,
	OF_LOG_NOTICE,
	OF_LOG_WARNING,
	OF_LOG_ERROR,
	OF_LOG_FATAL_ERROR,
	OF_LOG_SILENT
};

void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// The seven-character name of a level: "verbose", "notice ", "warning", " error ", " fatal ".
std::string ofGetLogLevelName(ofLogLevel level);

namespace kit {
// A path as the log shows it: between double quotes, with '&' set before any '"' or '&' inside.
std::string quotedPath(const std::string& path);
} // namespace kit

// ofLog(level, module) << "text" << 42;  writes one line when the statement ends.
class ofLog {
public:
	ofLog();
	explicit ofLog(ofLogLevel level);
	ofLog(ofLogLevel level, const std::string& message);
	ofLog(ofLogLevel level, const std::string& module, const std::string& message);
	ofLog(const ofLog&) = delete;
	ofLog& operator=(const ofLog&) = delete;
	virtual ~ofLog();

	template <class T>
	ofLog& operator<<(const T& value) {
		message << value;
		return *this;
	}

protected:
	// For the streaming forms below: the line is written when the statement ends.
	struct Streamed {};
	ofLog(ofLogLevel level, const std::string& module, Streamed);

private:
	ofLogLevel level;
	std::string module;
	std::ostringstream message;
	bool written = false;
};

struct ofLogVerbose : ofLog {
	explicit ofLogVerbose(const std::string& module = "") : ofLog(OF_LOG_VERBOSE, module, Streamed()) {}
};
struct ofLogNotice : ofLog {
	explicit ofLogNotice(const std::string& module = "") : ofLog(OF_LOG_NOTICE, module, Streamed()) {}
};
struct ofLogWarning : ofLog {
	explicit ofLogWarning(const std::string& module = "") : ofLog(OF_LOG_WARNING, module, Streamed()) {}
};
struct ofLogError : ofLog {
	explicit ofLogError(const std::string& module = "") : ofLog(OF_LOG_ERROR, module, Streamed()) {}
};
struct ofLogFatalError : ofLog {
	explicit ofLogFatalError(const std::string& module = "") : ofLog(OF_LOG_FATAL_ERROR, module, Streamed()) {}
};
