#include "fatalFailure.h"

#include "ofLog.h"

#include <new>

namespace kit {

void logFatalFailure(std::exception_ptr failure) {
	// Not pinned: which allocation of the program's own runs out first, past the media, the
	// window, the canvas and the sound thread, depends on the machine.
	try {
		if (failure) {
			std::rethrow_exception(failure);
		}
		ofLog(OF_LOG_ERROR, "ofAppRunner", "the program cannot go on: terminated");
	} catch (const FatalFailure& fatal) {
		ofLog(OF_LOG_ERROR, fatal.module, fatal.what());
	} catch (const std::bad_alloc&) {
		ofLog(OF_LOG_ERROR, "ofAppRunner", "the program cannot go on: out of memory");
	} catch (const std::exception& other) {
		ofLog(OF_LOG_ERROR, "ofAppRunner", std::string("the program cannot go on: ") + other.what());
	} catch (...) {
		ofLog(OF_LOG_ERROR, "ofAppRunner", "the program cannot go on: an exception of unknown type");
	}
}

} // namespace kit
