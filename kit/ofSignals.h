#pragma once
// Termination signals (SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT) end the run in order: the
// handler only notes the signal and restores the default handling, so a second one ends the
// process at once; the main loop acts on the note at its next check.

namespace kit {
void installTerminationSignalHandlers();
// True once a termination signal has come; the number is that signal's, or 0.
bool terminationSignalReceived();
int terminationSignalNumber();
} // namespace kit
