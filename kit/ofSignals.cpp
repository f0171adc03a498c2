/*
 * Installs one handler for the five termination signals; it stores the signal's number where the
 * main loop polls it and puts all five back to default handling.
 */
#include "ofSignals.h"

#include <csignal>

namespace {
// Volatile sig_atomic_t, so the handler's write is seen by the loop's reads.
volatile sig_atomic_t receivedSignal = 0;
const int terminationSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};

extern "C" void ofSignalHandler(int signalNumber) {
	// Only async-signal-safe work here.
	for (int each : terminationSignals) {
		signal(each, SIG_DFL);
	}
	receivedSignal = signalNumber;
}
} // namespace

void kit::installTerminationSignalHandlers() {
	struct sigaction action = {};
	action.sa_handler = ofSignalHandler;
	sigemptyset(&action.sa_mask);
	for (int each : terminationSignals) {
		sigaction(each, &action, nullptr);
	}
}

void kit::ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

bool kit::terminationSignalReceived() { return receivedSignal != 0; }

int kit::terminationSignalNumber() { return receivedSignal; }
