#pragma once
// kit::FatalFailure, what the kit throws where the program cannot go on (no canvas, no thread to
// pull the sound): the module and the message of the one error line that the program then writes.
// ofRunApp catches it, and any other exception that reaches the run loop (std::bad_alloc when
// memory has run out), writes that line and ends the program with status 1; the kit's terminate
// handler does the same for an exception that escapes anywhere else.

#include <exception>
#include <stdexcept>
#include <string>

namespace kit {

struct FatalFailure : std::runtime_error {
	FatalFailure(const std::string& module, const std::string& message) : std::runtime_error(message), module(module) {}
	std::string module;
};

// Writes the error line for the exception: a FatalFailure's own, or one of the run loop's for
// any other (out of memory, or the exception's text).
void logFatalFailure(std::exception_ptr failure);

} // namespace kit
