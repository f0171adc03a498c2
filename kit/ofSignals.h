#pragma once
// Termination signals (SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT) end the run in order: the
// handler only notes the signal and restores the default handling, so a second one ends the
// process at once; the main loop acts on the note at its next check.
// A broken pipe (SIGPIPE) is ignored instead: a log reader that has gone must not end the player;
// the write fails with EPIPE and its line is dropped.

namespace kit {
void installTerminationSignalHandlers();
void ignoreBrokenPipes();
// True once a termination signal has come; the number is that signal's, or 0.
bool terminationSignalReceived();
int terminationSignalNumber();
} // namespace kit
